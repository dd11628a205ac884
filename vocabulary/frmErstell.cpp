/*
 * Sets up a dialog for creating vocabulary files, configured wholly through CreationDialog. When
 * creation succeeds, .success opens frmKErEr, which confirms the new file and leads on to
 * vocabulary entry.
 */
#include "vocabulary/frmErstell.h"
#include "vocabulary/frmKErEr.h"

frmErstell::frmErstell()
    : CreationDialog(Name, {.kind = VocabularyFiles, .success = Forms::open<frmKErEr>, .caption = "Neue Datei erstellen",
                            .frame = frames::Fixed, .size = {5685, 2400},
                            .framePlace = {2520, 120, 2895, 975}, .namePlace = {2760, 480, 2415, 375},
                            .buttonPlace = {4080, 1680, 1335, 495}, .imagePlace = {120, 240, 2175, 1920},
                            .textPlace = {3120, 1320, 372, 288}, .viewPlace = {2760, 1680, 852, 324}})
{
}
