#pragma once
#include <QStringList>

// The class folder from the command line, without a display. Exit codes as for the
// other commands: 0 done, 1 refused or failed with a German message, 2 a wrong call.
// The password comes from SPRACHWABE_PASSWORT or the desktop's keyring, never from
// an argument.

// --abgleichen [--klasse URL --benutzer NAME]: the pupil's lists fetched, his answers sent.
int synchronizeCommand(const QStringList &args);
// --austeilen NAME --klasse URL --benutzer NAME [--klassenarbeit TT.MM.JJJJ]
int handOutCommand(const QStringList &args);
// --klassenstand --klasse URL --benutzer NAME: one line per pupil and list.
int classStateCommand(const QStringList &args);
