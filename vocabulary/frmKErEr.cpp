/*
 * Shows a success message and a hint once a vocabulary file has been created. All behaviour lives
 * in CreatedDialog, which is fed by this table.
 */
#include "vocabulary/frmKErEr.h"
#include "vocabulary/frmVokEin.h"

// .entry opens frmVokEin, the vocabulary entry window that the button's label points to.
frmKErEr::frmKErEr()
    : CreatedDialog(Name, VocabularyFiles,
                    {.entry = Forms::open<frmVokEin>, .caption = "Erfolgreich!", .frame = frames::Sizable, .size = {6300, 3045},
                     .message = "Die Vokabeldatei ", .messagePlace = {2760, 120, 3015, 615},
                     .hint = "Bei neuen Vokabeldateien ist es besonders wichtig, dass ZUERST der \"Einfügen\"-Button gedrückt werden muss, bevor man Vokabeln eingeben kann!",
                     .hintPlace = {2280, 960, 3495, 1095}, .button = "      Zur Vokabeleingabe", .buttonPlace = {4320, 2160, 1695, 735},
                     .imagePlace = {240, 360, 2010, 2055}, .badgePlace = {5400, 1080, 960, 960}})
{
}
