#pragma once
// The insert dialog: the text to insert or remove, or the width to pad to.
#include "mainwindow/TaskDialog.h"

class wInsert : public SingleTaskDialog<wInsert> {
    Q_OBJECT
public:
    platform::TextArea* edtInsert = nullptr;

    void pbProceed_Action() override;

protected:
    void cancelSteps() override;

private:
    friend class SingleWindow<wInsert>;
    explicit wInsert(QWidget* parent);
};
