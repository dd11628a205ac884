#include "files/frmNamLoesch.h"

frmNamLoesch::frmNamLoesch()
    : NameDeletionDialog(Name, {.kind = VocabularyFiles, .next = "frmLöschOK", .caption = "Namen löschen",
                                .frame = frames::FixedNoControlBox, .size = {3330, 1995},
                                .request = "Bitte nochmals die zu löschende Vokabeldatei auswählen!"})
{
}
