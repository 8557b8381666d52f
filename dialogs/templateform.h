#pragma once
// File > New from Template…: a rectangle, an L, a U or a T, with its sides
// typed in one small form (lengths in the design's units, with or without
// their unit). OK replaces the outline with the template's walls, or shows why
// not in the dialog; Cancel changes nothing.
#include <QDialog>

#include "design/design_state.h"
#include "design/templates.h"

class QComboBox;
class QLabel;
class QLineEdit;

class Ttemplateform : public QDialog {
    Q_OBJECT
public:
    Ttemplateform(plk::DesignState& design, QWidget* owner);

    void accept() override;

    QComboBox* shapebox = nullptr;
    QLineEdit* sides[4] = {};  // A, B, C, D
    QLabel* hint = nullptr;
    QLabel* message = nullptr;

private:
    void shape_changed();

    plk::DesignState& design_;
    QLabel* side_labels_[4] = {};
};
