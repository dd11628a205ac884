/*
 * Sets up the second vocabulary-file deletion window, fixed without control box, asking again for
 * the file, then handing on to frmLoeschOK.
 */
#include "files/frmNamLoesch.h"
#include "files/frmLoeschOK.h"

frmNamLoesch::frmNamLoesch()
    : NameDeletionDialog(Name, {.kind = VocabularyFiles, .next = Forms::open<frmLoeschOK>, .caption = "Namen löschen",
                                .frame = frames::FixedNoControlBox, .size = {3330, 1995},
                                .request = "Bitte nochmals die zu löschende Vokabeldatei auswählen!"})
{
}
