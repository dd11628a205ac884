/*
 * Configures the shared selection dialog over conjugation files with frmKAbfr opened as its
 * target; the other settings are the caption, the label text and the placements.
 */
#include "conjugation/frmKNamAb.h"
#include "conjugation/frmKAbfr.h"

frmKNamAb::frmKNamAb()
    : SelectionDialog(Name, {.kind = ConjugationFiles, .target = Forms::open<frmKAbfr>, .caption = "Konjungtionsname eingaben",
                             .frame = frames::Sizable, .size = {3330, 1665},
                             .label = "Konjugationsdateiname auswählen:", .labelPlace = {360, 120, 2805, 240},
                             .boxPlace = {360, 480, 2775, 285}, .boxText = "Vokabeldateiname auswählen", .buttonPlace = {1080, 1080}})
{
}
