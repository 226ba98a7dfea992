#pragma once
// The find dialog: the text for the find, count and replace tasks (the replacement for Replace Text).
#include "mainwindow/TaskDialog.h"

class wFind : public SingleTaskDialog<wFind> {
    Q_OBJECT
public:
    platform::TextArea* edtFind = nullptr;
    QGroupBox* grp2 = nullptr;
    platform::TextArea* edtReplace = nullptr;

    void pbProceed_Action() override;

protected:
    void cancelSteps() override;

private:
    friend class SingleWindow<wFind>;
    explicit wFind(QWidget* parent);
};
