#pragma once
// Edit > Installer Rules...: the plan the layout commands make (classic or
// installer), the laying rules and the saw cut both plans allow, lengths
// shown and typed in the design's unit system. OK stores what was typed;
// Cancel leaves the design alone.
#include <QDialog>

#include "design/design_state.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TinstallerRulesForm : public QDialog {
    Q_OBJECT
public:
    TinstallerRulesForm(plk::DesignState& design, QWidget* owner);

    // Reads the fields; stores them and closes with Accepted when all are
    // good, else shows what is wrong under the fields and stays open.
    void OkClick();

    QComboBox* plan_box = nullptr;       // Classic, Installer
    QLineEdit* length_edits[4] = {};     // gap, min piece, min offset, min rip
    QComboBox* direction_box = nullptr;  // x, y, auto
    QLineEdit* spare_edit = nullptr;     // percent
    QLineEdit* saw_cut_edit = nullptr;   // the width of one saw cut, used when Kerf is ticked
    QLabel* error_label = nullptr;
    QPushButton* ok_button = nullptr;
    QPushButton* cancel_button = nullptr;

private:
    plk::DesignState& design_;
    QString shown_[4];  // the lengths as first shown: unchanged text keeps the stored value
    QString saw_cut_shown_;
};
