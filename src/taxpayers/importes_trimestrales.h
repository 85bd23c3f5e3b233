#pragma once

#include "core/ventana_mantenimiento.h"

#include <QDialog>
#include <QStringList>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// The five amounts of a client or supplier that are broken down by quarter: the annual field of
// CliPro, the first of its four quarter fields there, and the row's caption.
struct GrupoTrimestral {
    int campoAnual;
    int primerTrimestre;
    const char* rotulo;
};
inline constexpr std::array<GrupoTrimestral, 5> kGruposTrimestrales = {{
    {15, 46, "Compras"},
    {16, 50, "Ventas"},
    {19, 54, "T.Inmuebles"},
    {41, 58, "Ingresos Alquiler"},
    {42, 62, "Gastos Alquiler"},
}};

// The group of an annual field of CliPro; -1 for any other field.
int GrupoDeCampoAnual(int campo);
// An amount's text as the window shows it: "#,##0.00", a blank text (or one that is no amount)
// counting as 0.
QString ImporteTrimestral(const QString& texto);
// The sum of the quarters' texts, shown "#,##0.00". Raises the overflow error when it is out of
// range.
QString TotalTrimestres(const QStringList& trimestres);

// "Desglose volumen Compras / Ventas / T.Inmuebles por trimestre": the four quarters of the
// annual amount whose lookup button was pressed in CliPro, with the totals of the five groups.
// Field i is CliPro's field 46 + i; only the group of that amount can be edited. A total shows
// the annual amount until a quarter has been typed and left. "&Aceptar" writes every quarter and
// every total back into CliPro; "&Salir" writes nothing.
class ImportesTrimestrales : public QDialog, public VentanaCampos {
public:
    // cliPro: the client and supplier window; campo: the annual field the button belongs to.
    ImportesTrimestrales(VentanaCampos& cliPro, int campo, QWidget* padre = nullptr);

    QLineEdit* Cmp(int indice) const override;
    QWidget* formulario() const override { return const_cast<ImportesTrimestrales*>(this); }
    QLabel* LbImp(int grupo) const;
    QPushButton* CmOp(int indice) const;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void aceptar();
    void sumar();

    VentanaCampos& cliPro_;
    std::array<QLineEdit*, 20> campos_{};
    std::array<QLabel*, 5> totales_{};
    std::array<QPushButton*, 2> botones_{};
    bool activada_ = false;
};
