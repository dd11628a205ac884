/*
 * Sets up a file chooser, configured entirely through SelectionDialog. The pupil picks a
 * vocabulary file, and .target then opens frmTabueber, the overview with search.
 */
#include "vocabulary/frmNameTab.h"
#include "vocabulary/frmTabueber.h"

frmNameTab::frmNameTab()
    : SelectionDialog(Name, {.kind = VocabularyFiles, .target = Forms::open<frmTabueber>, .caption = "Vokabeldateiname",
                             .frame = frames::Fixed, .size = {2925, 1485},
                             .label = "Vokabeldateiname auswählen:", .labelPlace = {120, 120, 2610, 240},
                             .boxPlace = {120, 480, 2652, 288}, .boxText = "DBCombo1", .buttonPlace = {840, 960}})
{
}
