#include "files/frmKLoeschNam.h"

frmKLoeschNam::frmKLoeschNam()
    : NameDeletionDialog(Name, {.kind = ConjugationFiles, .next = "frmLöschEr", .caption = "Namen löschen",
                                .frame = frames::Sizable, .size = {3180, 2070},
                                .request = "Bitte nochmals die zu löschende Konjugationsdatei auswählen!"})
{
}
