#pragma once

#include "core/fiestas_calendario.h"
#include "platform/text/importe.h"

#include <QDialog>
#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// The calendar of the fiscal year: the user marks the days a business does not open (a click
// toggles a day) and gives the share of a period's income that falls on each weekday. The opener
// sets the caption, the holiday list (Tag) and the seven percentages (Cmp(0) Monday to Cmp(6)
// Sunday, two decimals); "&Aceptar" checks that the percentages add up to 100 and hands the new
// list and percentages back with HayCambios set; "&Salir" hands nothing back.
class Calendario : public QDialog {
    Q_OBJECT
public:
    explicit Calendario(QWidget* parent = nullptr);

    // Shows the calendar modally over a taxpayer's holidays and percentages, which take the
    // user's answer when accepted. The caption is "Calendario" followed by the suffix.
    static bool Editar(QString& fiestas, std::array<Importe, 7>& porcentajes,
                       const QString& sufijoTitulo = QString(), QWidget* parent = nullptr);

    void setTag(const QString& fiestas) { tag_ = fiestas; }
    QLineEdit* Cmp(int indice) const { return cmp_[indice]; }
    // The label of a day: month 0 (January) to 11, day 1 to 31; nullptr for a day the month
    // does not have.
    QLabel* Dias(int mes, int dia) const;
    QLabel* LbMsg() const { return lbMsg_; }
    // 1 "&Aceptar", 0 "&Salir".
    QPushButton* CmOp(int indice) const { return cmOp_[indice]; }

    // What "&Aceptar" hands back.
    QString Fiestas;
    std::array<Importe, 7> Porcentajes{};
    bool HayCambios = false;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void calendarioAnyo();
    void diasClick(QLabel* dia);
    bool validar();
    void aceptar();

    QString tag_;
    FiestasCalendario marcas_;
    QWidget* pc_[12] = {};
    std::array<std::array<QLabel*, 32>, 12> dias_{};
    QLineEdit* cmp_[7] = {};
    QLabel* lbMsg_ = nullptr;
    QPushButton* cmOp_[2] = {};
    bool activada_ = false;
};
