#pragma once
// The "Material" dialog: board size in inches with millimetre companions,
// boards and price per carton, tax, and the wood sample. Created fresh for
// each use and shown modally. OK stores every field and the sample, or, when
// a field is bad, names it and stores nothing; Cancel stores nothing.
#include <QDialog>

#include "design/design_state.h"
#include "design/sample_sheet.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace plk {
class PictureBox;
class ShapeBox;
}  // namespace plk

class Tmaterialform : public QDialog {
    Q_OBJECT
public:
    Tmaterialform(plk::DesignState& design, QWidget* owner);

    // Geometry of the samples picture: the sample sheet's.
    static constexpr int kCellWidth = plk::kSampleCellWidth;
    static constexpr int kCellHeight = plk::kSampleCellHeight;
    static constexpr int kColumns = plk::kSampleColumns;

    // Handlers. Each throws plk::AppError with the user's text when a field
    // does not hold a number or a division has no result; the control glue
    // hands that error to the application's message box.
    void FormActivate();    // fill the fields from the design, place the frame, calculate
    void BitBtn3Click();    // "Inch -> mm"
    void BitBtn2Click();    // "Inch <- mm"
    void BitBtn4Click();    // ">> Calc"
    void BitBtn1Click();    // OK: check every field, then store them all and close
    void cimageMouseDown(Qt::MouseButton button, int x, int y);

    // Puts the red frame over sample n (1-based, row by row). An index
    // outside 1..36 puts it outside the picture.
    void place_frame(long long n);

    // The sample chosen so far (stored on OK).
    int chosen_sample() const { return sample_index_; }

    QLabel* Label11 = nullptr;
    plk::PictureBox* Image1 = nullptr;
    plk::PictureBox* Image2 = nullptr;
    plk::PictureBox* cimage = nullptr;
    QLineEdit* Edit1 = nullptr;  // length, inches
    QLineEdit* Edit2 = nullptr;  // width, inches
    QLineEdit* Edit3 = nullptr;  // length, millimetres
    QLineEdit* Edit4 = nullptr;  // width, millimetres
    QLineEdit* Edit5 = nullptr;  // units per carton
    QLineEdit* Edit6 = nullptr;  // area per carton (read-only)
    QLineEdit* Edit7 = nullptr;  // price per carton
    QLineEdit* Edit8 = nullptr;  // price per area (read-only)
    QLineEdit* Edit9 = nullptr;  // tax percent
    QPushButton* BitBtn1 = nullptr;  // OK
    QPushButton* cancel_button = nullptr;
    QLabel* error_label = nullptr;   // why OK was refused
    QPushButton* BitBtn2 = nullptr;  // Inch <- mm
    QPushButton* BitBtn3 = nullptr;  // Inch -> mm
    QPushButton* BitBtn4 = nullptr;  // >> Calc
    plk::ShapeBox* Shape1 = nullptr;  // coverage square, 3 m by 3 m
    plk::ShapeBox* Shape2 = nullptr;  // coverage bar
    plk::ShapeBox* sbox = nullptr;    // red frame over the chosen sample

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Writes the companion of an inch or millimetre field the user edits.
    void follow_inches();
    void follow_millimetres();

    plk::DesignState& design_;
    int sample_index_ = 0;
    bool activated_ = false;
};
