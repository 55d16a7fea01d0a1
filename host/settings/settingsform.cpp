/*
 * Turns a pace into the texts of the form's three fields, and the form back into numbers, with one
 * index meaning the same field in the texts, the numbers and PACEFIELDS.
 */
#include "settingsform.h"

#include "pacing.h"
#include "setuprules.h"

const FIELDINFO PACEFIELDS[FIELDCOUNT] = {
    {"Speed", LARGESTSPEED, "The steps per frame"},
    {"Delay", LARGESTDELAY, "The time between frames"},
    {"Linger", LARGESTLINGER, "The rest of a finished picture"},
};

PACEFORM FORMOFPACE(const SAVERPACE& PACE) {
    if (PACE.PACED == 0) {
        return PACEFORM{0, {std::to_string(DEFAULTSPEED), std::to_string(DEFAULTDELAY), std::to_string(DEFAULTLINGER)}};
    }
    return PACEFORM{-1, {std::to_string(PACE.SPEED), std::to_string(PACE.DELAY), std::to_string(PACE.LINGER)}};
}

FORMCHOICE READFORM(const PACEFORM& FORM) {
    FORMCHOICE CHOICE{FIELDNONE, FORM.PACED, {0, 0, 0}};
    if (FORM.PACED == 0) return CHOICE;
    for (int32_t FIELD = 0; FIELD < FIELDCOUNT; ++FIELD) {
        const PACEPROPERTY GIVEN = READPACEPROPERTY(FORM.FIELDS[FIELD], PACEFIELDS[FIELD].LARGEST);
        // An empty field reads as PROPERTYABSENT, so it is refused here as well; values read from
        // earlier fields are dropped for zeros.
        if (GIVEN.KIND != PROPERTYGOOD) return FORMCHOICE{FIELD, FORM.PACED, {0, 0, 0}};
        CHOICE.VALUES[FIELD] = GIVEN.VALUE;
    }
    return CHOICE;
}
