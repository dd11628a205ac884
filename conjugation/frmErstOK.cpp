/*
 * Sets up the dialog shown once a conjugation file has been created, as a CreatedDialog for
 * conjugation files. Its button opens the conjugation entry window frmKEing.
 */
#include "conjugation/frmErstOK.h"
#include "conjugation/frmKEing.h"

// The hint asks the pupil to press "Einfügen" first, before typing a group into a new file.
frmErstOK::frmErstOK()
    : CreatedDialog(Name, ConjugationFiles,
                    {.entry = Forms::open<frmKEing>, .caption = "Konjugationsdatei erfolgreich erstellt", .frame = frames::Fixed, .size = {6150, 3000},
                     .message = "Die Konjugationsdatei ", .messagePlace = {2520, 120, 3015, 615},
                     .hint = "Bei neuen Konjugationsdateien ist es besonders wichtig, dass ZUERST der \"Einfügen\"-Button gedrückt werden muss, bevor man die Konjunktions- gruppe eingeben kann!",
                     .hintPlace = {2040, 960, 3495, 1095}, .button = "Zur Konjugationseingabe", .buttonPlace = {3720, 2160, 2055, 735},
                     .imagePlace = {0, 360, 2010, 2055}, .badgePlace = {5160, 1080, 960, 960}})
{
}
