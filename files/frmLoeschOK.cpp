/*
 * Confirmation window for a deleted vocabulary file, set up with the vocabulary kind in a single
 * fixed frame.
 */
#include "files/frmLoeschOK.h"

frmLoeschOK::frmLoeschOK()
    : DeletedDialog(Name, VocabularyFiles,
                    {.caption = "Vokabeldatei erfolgreich gelöscht", .frame = frames::Fixed, .size = {5880, 2400},
                     .message = "Die Vokabeldatei ", .imagePlace = {120, 120, 2010, 2055}})
{
}
