#pragma once

#include "data/provndsstore.h"

#include <QDialog>
#include <QHash>
#include <QVariant>
#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;

namespace widgets {
class MessageBoxes;
}

namespace vatbook {

class AnalyticBox;
class TMoveControl;

// The modal dialog in which one VAT posting is entered or changed: the debit and credit
// accounts typed as account code and sub-account, an analytic of each side chosen from a list
// that depends on the kind of the account, and the number of the accounting note. Each account
// is checked against the chart as its box is left; OK checks the pair against the permitted
// postings and derives the rate sign from the credit analytic. The list window reads the
// values after OK and builds the statement.
class TfrmAddProvNDS : public QDialog {
    Q_OBJECT
public:
    // Loads the chart of accounts; throws db::DbError. `rateSign` is the program's rate sign,
    // which every OK that passes the account checks sets; `noteNumber` the list window's
    // note number.
    TfrmAddProvNDS(const ProvNdsStore& store, int& rateSign, widgets::MessageBoxes* boxes,
                   const QString& noteNumber, QWidget* owner);
    ~TfrmAddProvNDS() override;

    // The values the list window reads after OK. An account id is -1 for none.
    int debitAccount() const { return edtDTVTag_; }
    int creditAccount() const { return edtKTVTag_; }
    QVariant debitAnalytic() const;
    QVariant creditAnalytic() const;
    QString debitRate() const;
    QString creditRate() const;
    QString noteNumber() const;
    void setNoteNumber(const QString& text);
    // OK passed every check (it was not the OK of a dialog left with both accounts empty):
    // the list window takes the dialog's note number into its own box.
    bool checked() const { return checked_; }

    // Loads a stored posting for a change: the account ids (-1 for none) and labels, then
    // the account checks as on leaving the boxes, then the analytic codes.
    void loadPosting(int debitId, const QString& debitLabel, int creditId,
                     const QString& creditLabel, const QString& debitCode,
                     const QString& creditCode);

    // Leaving the account boxes.
    void edtDTVExit();
    void edtKTVExit();
    void btnOkClick();

    // The id of the account an account box names; nothing when there is none.
    std::optional<int> CheckSchet(const QString& text) const;
    Permission CheckPermittedPosting(int debitId, int creditId) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void leaveAccountBox(QLineEdit* box, int& tag, AnalyticBox* analytics, QLineEdit* rate);
    void FillAnalyticList(int accountId, AnalyticBox* box, QLineEdit* rate);
    // Key preview of the Enter key: false when the key goes on to the control.
    bool FormKeyDown(QObject* watched, int key);
    // Typing into an account box: true when the key is discarded.
    bool edtDTVKeyPress(QLineEdit* box, const QKeyEvent* event);
    void edtDTVChange(QLineEdit* box);
    void dblcobAUDTVKeyDown(AnalyticBox* box);

    const ProvNdsStore& store_;
    int& rateSign_;
    widgets::MessageBoxes* boxes_;
    // aqrySchet: the kind of analytics of every account.
    QHash<int, int> accountKinds_;
    int edtDTVTag_ = -1;
    int edtKTVTag_ = -1;
    bool checked_ = false;

    QLineEdit* edtDTV;
    AnalyticBox* dblcobAUDTV;
    QLineEdit* NdsDt;
    QLineEdit* edtKTV;
    AnalyticBox* dblcobAUKTV;
    QLineEdit* NdsKt;
    QLineEdit* Edit1;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    std::unique_ptr<TMoveControl> moveControl_;
};

} // namespace vatbook
