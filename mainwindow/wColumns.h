#pragma once
// The columns dialog: the data columns that the duplicate search compares.
#include "mainwindow/TaskDialog.h"

class wColumns : public SingleTaskDialog<wColumns> {
    Q_OBJECT
public:
    platform::TextArea* edtFind = nullptr;
    QLabel* StaticText1 = nullptr;

    void pbProceed_Action() override;

protected:
    void cancelSteps() override;

private:
    friend class SingleWindow<wColumns>;
    explicit wColumns(QWidget* parent);
};
