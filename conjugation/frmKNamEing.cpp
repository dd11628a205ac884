/*
 * The same selection dialog over conjugation files, with the entry window frmKEing as its target;
 * besides that, only the caption, label and placements differ.
 */
#include "conjugation/frmKNamEing.h"
#include "conjugation/frmKEing.h"

frmKNamEing::frmKNamEing()
    : SelectionDialog(Name, {.kind = ConjugationFiles, .target = Forms::open<frmKEing>, .caption = "Konjugationsdateiname auswählen",
                             .frame = frames::Sizable, .size = {3105, 1680},
                             .label = "Konjungtionsdateiname auswählen:", .labelPlace = {240, 120, 2805, 240},
                             .boxPlace = {240, 480, 2775, 285}, .boxText = "Vokabeldateiname auswählen", .buttonPlace = {960, 1080}})
{
}
