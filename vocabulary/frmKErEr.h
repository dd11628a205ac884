#pragma once
#include "files/creationdialogs.h"

// Names the new vocabulary file and leads on to its entry window.
class frmKErEr : public CreatedDialog {
    Q_OBJECT
public:
    static constexpr const char *Name = "frmKErEr";
    frmKErEr();
};
