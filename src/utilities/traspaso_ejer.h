#pragma once

#include "utilities/traspaso_contribuyente.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "RUK - Traspaso de Datos del ejercicio 2015 al 2016": carries this program's taxpayers of a
// range of codes from last year's databases of the data directory into this year's, one
// transaction per code. Opened from "Traspaso de datos" and F2 of the main window.
class TraspasoEjer : public QDialog {
    Q_OBJECT
public:
    explicit TraspasoEjer(QWidget* padre = nullptr);
    ~TraspasoEjer() override;

    QLineEdit* Cmp(int indice) const { return codigos_[indice == 1 ? 1 : 0]; }
    QComboBox* CbTras() const { return modo_; }
    QCheckBox* ChAviso() const { return aviso_; }
    // 0 "&Inicio", 1 "&Salir".
    QPushButton* CmOp(int indice) const { return indice == 0 ? inicio_ : salir_; }
    QToolButton* ImBrw() const { return lista_; }
    QLabel* LbCod() const { return codigo_; }

    // Opens last year's databases; false, with the window to close, when that failed.
    bool AbrirBDTras();
    void CerrarBDTras();
    // "&Inicio": the run over the range of codes.
    void OpTraspaso();
    // The list of last year's taxpayers of this program: the code chosen, empty for none.
    QString BrwLlamadaTE(const QString& nombre);

    // The codes of the last run that were not carried, each with its reason.
    const QStringList& noTraspasados() const { return fallidos_; }

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void reject() override;

private:
    void abrirLista();

    QLineEdit* codigos_[2] = {};
    class QGridLayout* rejilla_ = nullptr;
    QComboBox* modo_ = nullptr;
    QCheckBox* aviso_ = nullptr;
    QPushButton* inicio_ = nullptr;
    QPushButton* salir_ = nullptr;
    QToolButton* lista_ = nullptr;
    QLabel* codigo_ = nullptr;
    int campoLista_ = 0;
    bool activada_ = false;
    std::unique_ptr<EjercicioAnterior> anterior_;
    QStringList fallidos_;
};

// Registers "TraspasoEjer" with the main window's options.
void RegistrarTraspasoEjer();
