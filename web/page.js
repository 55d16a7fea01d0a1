// The script of velmora.html: reads the address, makes one instance of the
// module per picture, drives it from animation frames (paced) or timers
// (flat out), copies what changed onto the canvas, and runs the bar (its
// settings, the link to the picture), the help text, full screen and the
// saving of pictures. The animation and the rules of the parameters are all
// in the module: this script only moves pixels, texts and events.
"use strict";
(function () {
  // The phases of the module's run.
  const DRAWING = 0;
  const RESTING = 1;
  const HELD = 3;

  const BARSHOWNMS = 3000;      // the bar hides after this long without a pointer or the focus in it
  const LEAVEDISTANCE = 4;      // pointer movement in CSS pixels that ends full screen
  const RESIZESETTLEMS = 300;   // a new picture once the window's size has settled
  const CHUNKMS = 12;           // flat out: the length of a chunk while the page is seen
  const HIDDENCHUNKMS = 200;    // and while it is hidden, when nobody waits for it
  const FIRSTCHUNK = 2000;     // the steps of the module's first chunk
  const LARGESTCHUNK = 500000;

  const stage = document.getElementById("stage");
  const canvas = document.getElementById("picture");
  const bar = document.getElementById("bar");
  const statusText = document.getElementById("status");
  const message = document.getElementById("message");
  const pictureHash = document.getElementById("picture-sha256");
  const speedInput = document.getElementById("speed");
  const speedShown = document.getElementById("speedshown");
  const flatOutInput = document.getElementById("flatout");
  const seedInput = document.getElementById("seed");
  const lingerInput = document.getElementById("linger");
  const link = document.getElementById("link");
  const note = document.getElementById("note");
  const helpShade = document.getElementById("helpshade");
  const help = document.getElementById("help");
  const helpButton = document.getElementById("helpbutton");
  const ignoredNote = document.getElementById("ignored");
  const pictureSeed = document.getElementById("pictureseed");

  let failed = false;
  let picture = null;     // the picture on the screen: its module instance and its state
  let generation = 0;     // counts pictures started, so a late instance knows it is stale
  // The settings for the next picture as an address ("seed=5&speed=0"), once
  // the first picture has read the page's own address.
  let settingsQuery = null;
  const encoder = new TextEncoder();

  function fail(text) {
    failed = true;
    if (picture !== null) picture.stopped = true;
    message.textContent = "Velmora: " + text;
    message.hidden = false;
    bar.hidden = true;
    closeHelp();
  }

  window.addEventListener("error", function (event) {
    fail("the page failed: " + (event.message || "an error in its script"));
  });
  window.addEventListener("unhandledrejection", function (event) {
    fail("the page failed: " + String(event.reason && event.reason.message || event.reason));
  });


  function randomSeed() {
    const word = new Uint32Array(1);
    if (window.crypto && window.crypto.getRandomValues) {
      window.crypto.getRandomValues(word);
    } else {
      word[0] = Math.floor(Math.random() * 4294967296);
    }
    return word[0] >>> 1;
  }

  // The size of the whole window in device pixels, exact where the browser
  // reports it (ResizeObserver), else rounded from CSS pixels.
  let windowPixels = null;
  function measuredWindow() {
    if (windowPixels !== null) return windowPixels;
    const ratio = window.devicePixelRatio || 1;
    return { width: Math.max(1, Math.round(stage.clientWidth * ratio)),
             height: Math.max(1, Math.round(stage.clientHeight * ratio)) };
  }

  function text(module, address) {
    return module.UTF8ToString(address);
  }

  // Calls PROCEDURE of the module with NAME and VALUE as UTF-8 bytes and
  // their lengths, so that a NUL in them reaches the module as it is.
  function callWithTexts(module, procedure, name, value) {
    const nameBytes = encoder.encode(name);
    const valueBytes = encoder.encode(value);
    const at = module._VELMORAINPUT(nameBytes.length + valueBytes.length);
    module.HEAPU8.set(nameBytes, at);
    module.HEAPU8.set(valueBytes, at + nameBytes.length);
    return procedure(at, nameBytes.length, at + nameBytes.length, valueBytes.length);
  }

  function pairsOf(query) {
    const pairs = [];
    for (const [name, value] of new URLSearchParams(query)) pairs.push([name, value]);
    return pairs;
  }

  // The page's address without parameters or fragment, over http and file.
  function pageAddress() {
    return window.location.href.split(/[?#]/)[0];
  }

  // A fixed size is shown whole and centred, scaled to the window.
  function fitCanvas() {
    if (picture === null || !picture.fixed) return;
    const ratio = window.devicePixelRatio || 1;
    const scale = Math.min(stage.clientWidth / picture.width, stage.clientHeight / picture.height);
    canvas.style.width = (picture.width * scale) + "px";
    canvas.style.height = (picture.height * scale) + "px";
    canvas.style.imageRendering = scale * ratio > 1 ? "pixelated" : "auto";
  }

  // What the module painted since the last call, or the whole canvas: the
  // module copies it into its image block as red, green, blue and alpha
  // bytes, which the image views; a view of memory that has since grown is
  // made anew.
  function show(p, whole) {
    const m = p.module;
    const count = m._VELMORASHOW(whole ? 1 : 0);
    if (p.imageMemory !== m.HEAPU8.buffer) {
      const bytes = new Uint8ClampedArray(m.HEAPU8.buffer, m._VELMORARGBA(), p.width * p.height * 4);
      p.image = new ImageData(bytes, p.width, p.height);
      p.imageMemory = m.HEAPU8.buffer;
    }
    if (whole) {
      p.context.putImageData(p.image, 0, 0);
      return;
    }
    const rects = m._VELMORARECTS() >> 2;
    for (let k = 0; k < count; k++) {
      const at = rects + 4 * k;
      p.context.putImageData(p.image, 0, 0, m.HEAP32[at], m.HEAP32[at + 1], m.HEAP32[at + 2], m.HEAP32[at + 3]);
    }
  }

  function download(blob, name) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  }

  // The BMP file is the module's header and its canvas block, byte for byte.
  function saveBmp(p) {
    const m = p.module;
    const header = m.HEAPU8.slice(m._VELMORABMPHEADER(), m._VELMORABMPHEADER() + 54);
    const pixels = new Uint8Array(m.HEAPU8.buffer, m._VELMORACANVAS(), p.width * p.height * 4);
    download(new Blob([header, pixels], { type: "image/bmp" }), text(m, m._VELMORAPICTURENAME()) + ".bmp");
  }

  function savePng(p) {
    show(p, true);
    const name = text(p.module, p.module._VELMORAPICTURENAME()) + ".png";
    canvas.toBlob(function (blob) {
      if (blob === null) {
        statusText.textContent = "the browser could not make the PNG file";
      } else {
        download(blob, name);
      }
    }, "image/png");
  }

  // A save asked for while the white pass runs waits for the next picture
  // that velmora-render can make: the first step after the pass.
  function save(kind) {
    const p = picture;
    if (p === null || failed) return;
    p.pendingSave = kind;
    saveWhenReady(p);
  }

  function saveWhenReady(p) {
    if (p.pendingSave === null || p.module._VELMORAPICTUREREADY() === 0) return;
    const kind = p.pendingSave;
    p.pendingSave = null;
    if (kind === "bmp") saveBmp(p); else savePng(p);
  }

  function held(p) {
    p.done = true;
    show(p, false);
    saveWhenReady(p);
    pictureHash.textContent = text(p.module, p.module._VELMORAPICTURESHA256());
    statusText.textContent = text(p.module, p.module._VELMORARENDEROPTIONS());
  }

  // Paced: every animation frame runs the frames of the page that are due.
  // A driver ends when the picture stops or another driver takes over (the
  // speed changed between paced and flat out).
  function paced(p) {
    const mine = ++p.driver;
    function frame(now) {
      if (p.stopped || p.driver !== mine) return;
      const phase = p.module._VELMORAFRAME(now);
      show(p, false);
      saveWhenReady(p);
      if (phase === HELD) {
        held(p);
        return;
      }
      requestAnimationFrame(frame);
    }
    requestAnimationFrame(frame);
  }

  // Flat out: chunks of steps from timers, each about CHUNKMS long, so the
  // page answers between them; animation frames only show the picture.
  function flatOut(p) {
    const mine = ++p.driver;
    let count = FIRSTCHUNK;
    function chunk() {
      if (p.stopped || p.driver !== mine) return;
      const start = performance.now();
      const phase = p.module._VELMORACHUNK(start, count);
      const spent = performance.now() - start;
      const wanted = document.hidden ? HIDDENCHUNKMS : CHUNKMS;
      count = Math.max(FIRSTCHUNK, Math.min(LARGESTCHUNK, count * 2, Math.round(count * wanted / Math.max(spent, 1))));
      if (phase === HELD) {
        held(p);
        return;
      }
      if (phase === DRAWING) saveWhenReady(p);
      setTimeout(chunk, phase === RESTING ? p.module._VELMORAWAITMS(performance.now()) : 0);
    }
    function frame() {
      if (p.stopped || p.done || p.driver !== mine) return;
      show(p, false);
      requestAnimationFrame(frame);
    }
    setTimeout(chunk, 0);
    requestAnimationFrame(frame);
  }

  function drive(p) {
    if (p.module._VELMORAFLATOUT() !== 0) flatOut(p); else paced(p);
  }

  // A new picture: a fresh instance of the module, the settings read into
  // it (the page's address for the first picture), the canvas made at the
  // window's size in device pixels (or the size asked for), and the drawing
  // started. Without a seed in the settings, newSeed is the picture's (the
  // New picture button); null keeps the seed of the picture before (a new
  // window size).
  async function startPicture(newSeed) {
    if (failed) return;
    const mine = ++generation;
    const old = picture;
    if (old !== null) old.stopped = true;
    const module = await VelmoraModule();
    if (mine !== generation || failed) return;
    const first = settingsQuery === null;
    for (const [name, value] of pairsOf(first ? window.location.search : settingsQuery)) {
      if (callWithTexts(module, module._VELMORAOPTION, name, value) !== 0) {
        fail(text(module, module._VELMORAMESSAGE()));
        return;
      }
    }
    if (first) {
      settingsQuery = text(module, module._VELMORAQUERY());
      showSettings(module);
      const ignored = text(module, module._VELMORAIGNORED());
      ignoredNote.textContent = "This page's address has names that the page ignores: " + ignored + ".";
      ignoredNote.hidden = ignored === "";
    }
    const fixed = module._VELMORAFIXEDWIDTH() > 0;
    const size = fixed ? { width: module._VELMORAFIXEDWIDTH(), height: module._VELMORAFIXEDHEIGHT() } : measuredWindow();
    let seed = newSeed;
    if (seed === null) seed = old !== null ? old.seed : randomSeed();
    if (module._VELMORASTART(size.width, size.height, seed, performance.now()) !== 0) {
      fail(text(module, module._VELMORAMESSAGE()));
      return;
    }

    const p = { module: module, width: size.width, height: size.height, fixed: fixed, seed: seed, driver: 0,
                stopped: false, done: false, pendingSave: null, context: null, image: null, imageMemory: null,
                seedText: "" };
    canvas.width = size.width;
    canvas.height = size.height;
    p.context = canvas.width === size.width && canvas.height === size.height ? canvas.getContext("2d", { alpha: false }) : null;
    try {
      if (p.context !== null) p.image = p.context.createImageData(size.width, size.height);
    } catch (error) {
      p.image = null;
    }
    if (p.context === null || p.image === null) {
      fail("this browser cannot show a " + size.width + "x" + size.height + " canvas");
      return;
    }
    picture = p;
    stage.classList.toggle("fixed", fixed);
    if (fixed) {
      fitCanvas();
    } else {
      canvas.style.width = "";
      canvas.style.height = "";
    }
    pictureHash.textContent = "";
    p.seedText = text(module, module._VELMORARENDEROPTIONS()).split(" ")[1];
    statusText.textContent = size.width + "\u00d7" + size.height;
    showLink(p);
    bar.hidden = false;
    showBar();
    show(p, true);
    // A canvas beyond what the browser can hold takes no pixels: the first
    // one of the white canvas is read back.
    let shown = null;
    try {
      shown = p.context.getImageData(0, 0, 1, 1).data;
    } catch (error) {
      shown = null;
    }
    if (shown === null || shown[3] !== 255) {
      fail("this browser cannot show a " + size.width + "x" + size.height + " canvas");
      return;
    }
    drive(p);
  }

  // The link to the picture on the screen: its seed and the settings it
  // runs with that differ from the defaults. Its label names that seed, as
  // the seed field's names the next picture's.
  function showLink(p) {
    pictureSeed.textContent = "This picture (seed " + p.seedText + "):";
    const query = text(p.module, p.module._VELMORAPICTUREQUERY());
    link.href = pageAddress() + (query === "" ? "" : "?" + query);
    link.textContent = link.href;
  }

  // The address follows the settings, so that a reload keeps them.
  function followSettings() {
    const address = pageAddress() + (settingsQuery === "" ? "" : "?" + settingsQuery) + window.location.hash;
    try {
      history.replaceState(history.state, "", address);
    } catch (error) {
      note.textContent = "the browser keeps this page's address as it is";
    }
  }

  // The bar's controls show the settings.
  function showSettings(module) {
    const speed = module._VELMORASPEED();
    flatOutInput.checked = speed === 0;
    speedInput.value = String(Math.min(speed, Number(speedInput.max)));
    speedShown.textContent = speed === 0 ? "flat out" : speed + " steps/frame";
    seedInput.value = text(module, module._VELMORASEEDSETTING());
    const linger = String(module._VELMORALINGER());
    if (!Array.from(lingerInput.options).some(function (option) { return option.value === linger; })) {
      lingerInput.add(new Option(linger + " s", linger));
    }
    lingerInput.value = linger;
  }

  // One setting changed by hand: for the next picture, and the speed at
  // once, since it leaves the picture as it is. -1 when refused.
  function changeSetting(name, value) {
    const p = picture;
    if (p === null || failed) return -1;
    const m = p.module;
    if (callWithTexts(m, m._VELMORACHANGE, name, value) !== 0) {
      note.textContent = text(m, m._VELMORAMESSAGE());
      return -1;
    }
    note.textContent = "";
    settingsQuery = text(m, m._VELMORAQUERY());
    followSettings();
    if (name === "speed") {
      const wasFlatOut = m._VELMORAFLATOUT() !== 0;
      m._VELMORASETSPEED(performance.now());
      if (!p.stopped && !p.done && wasFlatOut !== (m._VELMORAFLATOUT() !== 0)) drive(p);
      showLink(p);
    }
    showSettings(m);
    return 0;
  }

  let pacedSpeed = 600;   // the speed that "flat out" switched off goes back to
  speedInput.addEventListener("input", function () {
    if (Number(speedInput.value) > 0) pacedSpeed = Number(speedInput.value);
    changeSetting("speed", speedInput.value);
  });
  flatOutInput.addEventListener("change", function () {
    const speed = picture !== null ? picture.module._VELMORASPEED() : 0;
    if (speed > 0) pacedSpeed = speed;
    changeSetting("speed", flatOutInput.checked ? "0" : String(pacedSpeed));
  });
  seedInput.addEventListener("change", function () {
    const refused = changeSetting("seed", seedInput.value.trim()) !== 0;
    seedInput.classList.toggle("refused", refused);
  });
  lingerInput.addEventListener("change", function () { changeSetting("linger", lingerInput.value); });

  // "Copy link": the Clipboard API, or where the browser refuses it (an
  // address over file://, say), the link's text selected for copying.
  function selectLink() {
    const range = document.createRange();
    range.selectNodeContents(link);
    const selection = window.getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
    note.textContent = "selected: copy it with Ctrl+C";
  }
  document.getElementById("copylink").addEventListener("click", function () {
    const address = link.href;
    if (!navigator.clipboard || !navigator.clipboard.writeText) {
      selectLink();
      return;
    }
    navigator.clipboard.writeText(address).then(function () { note.textContent = "link copied"; }, selectLink);
  });

  // The help text: "?" opens it; Escape, a click outside it or Close
  // closes it, and the focus goes back to "?".
  function openHelp() {
    helpShade.hidden = false;
    helpButton.setAttribute("aria-expanded", "true");
    help.focus();
  }
  function closeHelp() {
    if (helpShade.hidden) return;
    helpShade.hidden = true;
    helpButton.setAttribute("aria-expanded", "false");
    if (!bar.hidden) helpButton.focus();
  }
  helpButton.addEventListener("click", function () { if (helpShade.hidden) openHelp(); else closeHelp(); });
  document.getElementById("helpclose").addEventListener("click", closeHelp);
  helpShade.addEventListener("click", function (event) { if (event.target === helpShade) closeHelp(); });
  // While it is open the focus stays in it: Tab and Shift+Tab go round its
  // own controls, and a focus that lands outside it anyway comes back.
  document.addEventListener("focusin", function (event) {
    if (!helpShade.hidden && !help.contains(event.target)) help.focus();
  });
  function cycleHelp(backwards) {
    const controls = Array.from(help.querySelectorAll("button, a[href], input, select, textarea, [tabindex]"))
      .filter(function (control) { return control.tabIndex >= 0 && !control.disabled && control.getClientRects().length > 0; });
    if (controls.length === 0) {
      help.focus();
      return;
    }
    const at = controls.indexOf(document.activeElement);
    const next = backwards ? (at <= 0 ? controls.length - 1 : at - 1) : (at + 1) % controls.length;
    controls[next].focus();
  }
  document.addEventListener("keydown", function (event) {
    if (helpShade.hidden) return;
    if (event.key === "Escape") {
      event.preventDefault();
      closeHelp();
    } else if (event.key === "Tab") {
      event.preventDefault();
      cycleHelp(event.shiftKey);
    }
  });

  // The bar: shown while the pointer moves, on a press or tap anywhere and
  // when the focus enters it; hidden a few seconds after, but not while the
  // mouse points at it, it holds a focus that the browser shows (the
  // keyboard's, a text field's) or a choice that is open, a control is held
  // down, or the help is open. A finger leaves :hover where it lifted, so
  // only a mouse's counts.
  let barTimer = null;
  let barHeld = false;
  let lastPointer = "mouse";
  function barInUse() {
    return barHeld || !helpShade.hidden || (lastPointer === "mouse" && bar.matches(":hover")) ||
           bar.querySelector(":focus-visible, select:focus") !== null;
  }
  function showBar() {
    bar.classList.remove("hidden");
    clearTimeout(barTimer);
    barTimer = setTimeout(function () {
      if (barInUse()) showBar();
      else bar.classList.add("hidden");
    }, BARSHOWNMS);
  }
  bar.addEventListener("focusin", showBar);
  bar.addEventListener("pointerdown", function () { barHeld = true; });
  function barReleased() {
    if (!barHeld) return;
    barHeld = false;
    showBar();
  }
  document.addEventListener("pointerup", barReleased, true);
  document.addEventListener("pointercancel", barReleased, true);

  // Full screen behaves like the saver: any key, any button or a movement
  // of the pointer beyond a few pixels leaves it.
  let leaveFrom = null;
  function fullscreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  }
  function leaveFullscreen() {
    if (fullscreenElement() === null) return;
    (document.exitFullscreen || document.webkitExitFullscreen).call(document);
  }
  const root = document.documentElement;
  const enter = root.requestFullscreen || root.webkitRequestFullscreen;
  const fullscreenButton = document.getElementById("fullscreen");
  if (!enter) fullscreenButton.hidden = true;
  fullscreenButton.addEventListener("click", function (event) {
    leaveFrom = { x: event.screenX, y: event.screenY };
    const asked = enter.call(root);
    if (asked && asked.catch) asked.catch(function () { statusText.textContent = "the browser refused full screen"; });
  });
  function fullscreenChanged() {
    const on = fullscreenElement() !== null;
    document.body.classList.toggle("saver", on);
    if (on) closeHelp();
    if (!on) {
      leaveFrom = null;
      showBar();
    }
  }
  document.addEventListener("fullscreenchange", fullscreenChanged);
  document.addEventListener("webkitfullscreenchange", fullscreenChanged);
  document.addEventListener("keydown", function () { leaveFullscreen(); });
  document.addEventListener("pointerdown", function (event) {
    lastPointer = event.pointerType;
    if (fullscreenElement() === null) showBar();
    else leaveFullscreen();
  });
  document.addEventListener("pointermove", function (event) {
    lastPointer = event.pointerType;
    if (fullscreenElement() === null) {
      showBar();
      return;
    }
    if (leaveFrom === null) leaveFrom = { x: event.screenX, y: event.screenY };
    if (Math.hypot(event.screenX - leaveFrom.x, event.screenY - leaveFrom.y) > LEAVEDISTANCE) leaveFullscreen();
  });

  document.getElementById("newpicture").addEventListener("click", function () { startPicture(randomSeed()); });
  document.getElementById("savebmp").addEventListener("click", function () { save("bmp"); });
  document.getElementById("savepng").addEventListener("click", function () { save("png"); });

  // A new picture when the window's size in device pixels changes; a fixed
  // size is only scaled anew.
  let resizeTimer = null;
  function resized() {
    if (picture === null) return;
    if (picture.fixed) {
      fitCanvas();
      return;
    }
    clearTimeout(resizeTimer);
    resizeTimer = setTimeout(function () {
      const size = measuredWindow();
      if (picture !== null && (size.width !== picture.width || size.height !== picture.height)) startPicture(null);
    }, RESIZESETTLEMS);
  }
  window.addEventListener("resize", function () { windowPixels = null; resized(); });
  if (window.ResizeObserver) {
    try {
      new ResizeObserver(function (entries) {
        const box = entries[0].devicePixelContentBoxSize;
        if (box && box[0]) windowPixels = { width: box[0].inlineSize, height: box[0].blockSize };
        resized();
      }).observe(stage, { box: "device-pixel-content-box" });
    } catch (error) {
      // Browsers without device-pixel boxes round from CSS pixels.
    }
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    fail("this browser does not run WebAssembly, which Velmora needs");
  } else if (typeof VelmoraModule !== "function") {
    fail("the page is incomplete: its module is missing");
  } else {
    startPicture(null).catch(function (error) {
      fail("this browser cannot run Velmora's WebAssembly module (" + String(error && error.message || error) + ")");
    });
  }
})();
