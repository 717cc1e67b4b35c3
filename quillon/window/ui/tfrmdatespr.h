#pragma once

#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;

namespace quillon {

// The posting-date dialog "Закрытие НДС": the day of the accounting note that the export's VAT
// postings are booked on. Created on first use and kept, so that it opens on the date it
// showed last; the closed-period test is the caller's (the export asks it after OK).
class TfrmDateSpr : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDateSpr(QWidget* parent = nullptr);
    ~TfrmDateSpr() override;

    QLabel* DateLabel;
    QDateEdit* SprPicker;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace quillon
