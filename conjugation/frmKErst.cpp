/*
 * Configures the shared creation dialog for conjugation files; on success it opens frmErstOK, and
 * the sizes and places set where its frame, name box, button, picture, text and view sit.
 */
#include "conjugation/frmKErst.h"
#include "conjugation/frmErstOK.h"

frmKErst::frmKErst()
    : CreationDialog(Name, {.kind = ConjugationFiles, .success = Forms::open<frmErstOK>, .caption = "Neue Konjugationsdatei erstellen",
                            .frame = frames::Sizable, .size = {5430, 2235},
                            .framePlace = {2400, 0, 2895, 975}, .namePlace = {2640, 360, 2415, 375},
                            .buttonPlace = {3960, 1560, 1335, 495}, .imagePlace = {0, 120, 2175, 1920},
                            .textPlace = {3000, 1200, 372, 288}, .viewPlace = {2640, 1560, 852, 345}})
{
}
