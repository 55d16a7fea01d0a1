. "$(dirname "$0")/wltest.sh"
VELMORA=$1 RENDER=$2
reference_rgb 5 1280x720 20000 "$WORK/ref.rgb"
for SC in 3 1.5 1.25 2; do
new_sway 1 1280x720
sway_msg output HEADLESS-1 scale $SC >/dev/null
sleep 1
start_velmora --seed 5 --steps 20000
sleep 4
timeout 20 "${ASCLIENT[@]}" grim -t ppm -o HEADLESS-1 - > $WORK/s.ppm
echo "scale $SC: $(identify $WORK/s.ppm | cut -d' ' -f3) bare: $(convert $WORK/s.ppm -fill white +opaque '#3f3f3f' -fill black -opaque '#3f3f3f' -format '%[fx:minima]' info:)"
convert $WORK/s.ppm -crop 1280x720+0+0 -depth 8 rgb:$WORK/got.rgb; cmp -l "$WORK/got.rgb" "$WORK/ref.rgb" | wc -l
stop_velmora
done
