#pragma once

#include "maintenance/ventana_mantenimiento_base.h"

#include <QDialog>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

// "Limites Listado" of the activity summaries: one taxpayer and one of its direct-estimation
// activities, as fields of the record engine. Enter on the code looks the taxpayer up and opens
// its activities' browse; "&Aceptar" leaves the answer (limites_actividad.h) in ValorBrw; "&Salir"
// and Esc leave ValorBrw as it was.
class LimitesActDir : public QDialog, public VentanaMantenimientoBase {
public:
    explicit LimitesActDir(QWidget* padre = nullptr);

    QLineEdit* Cmp(int indice) const override;
    QToolButton* ImBrw() const { return imBrw_; }
    // 1 "&Aceptar", 0 "&Salir".
    QPushButton* CmOp(int indice) const { return indice == 1 ? aceptar_ : salir_; }
    // The Tag of the activity field: the chosen activity's counter.
    const QString& tagActividad() const { return tagActividad_; }

    QWidget* formulario() const override { return const_cast<LimitesActDir*>(this); }
    QListWidget* LsCmp() const override { return lsCmp_; }
    QWidget* ShCmp() const override;
    QLabel* LbAyuda() const override { return nullptr; }
    QWidget* ImInfo() const override { return nullptr; }
    QLabel* LbOp(int indice) const override {
        return indice == 0 || indice == 1 ? marcas_[indice] : nullptr;
    }
    QLabel* LbMov(int indice) const override { return indice == 0 ? marcas_[2] : nullptr; }
    QLabel* LbVub() const override { return marcas_[3]; }
    // No record of its own.
    bool hayRegistros() override { return false; }
    bool regGrabar() override { return false; }
    void descargar() override { reject(); }

    // "&Aceptar": true when the limits passed and the answer is in ValorBrw.
    bool aceptar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(class QShowEvent* evento) override;

private:
    void confirmarCodigo();
    // The activities' browse; false when the taxpayer has none to offer.
    bool buscarActividad(const QString& codigo);
    void buscarContribuyente();

    std::array<QLineEdit*, 3> campos_{};
    QToolButton* imBrw_ = nullptr;
    QListWidget* lsCmp_ = nullptr;
    QFrame* marco_ = nullptr;
    std::array<QLabel*, 4> marcas_{}; // LbOp(0), LbOp(1), LbMov(0), LbVub: tags only
    QPushButton* aceptar_ = nullptr;
    QPushButton* salir_ = nullptr;
    QString tagActividad_;
    bool activada_ = false;
};

// Shows LimitesActDir: the answer, empty when it was left. ValorBrw is emptied first, and again
// afterwards.
QString PedirLimitesActDir();
