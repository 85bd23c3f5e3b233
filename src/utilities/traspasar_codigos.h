#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The taxpayer exchange window: "I" imports the chosen taxpayers' exchange files of "Origen" into
// the open databases (whose folder "Destino" names), "E" exports the taxpayers of a range of
// codes from the open databases (those of "Origen") to files in "Destino".
class TraspasarCodigos : public QDialog {
    Q_OBJECT
public:
    explicit TraspasarCodigos(const QString& parametros, QWidget* padre = nullptr);

    // Cmp(0) "Origen", Cmp(1) "Destino".
    QLineEdit* Cmp(int indice) const { return cmp_[indice]; }
    QCheckBox* ChAviso() const { return chAviso_; }
    // CmOp(1) "S&eleccionar...", CmOp(0) "&Salir".
    QPushButton* CmOp(int indice) const { return cmOp_[indice]; }
    QToolButton* Image1() const { return image1_; }
    QLabel* LbTras() const { return lbTras_; }
    bool importacion() const { return importar_; }

    void OpImportarCodigos();
    void OpExportarCodigos();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool Validaciones();
    bool UnidadPreparada(const QString& ruta);
    bool PedirDisco(const QString& ruta);
    bool TraspasoMdbAsc(const QStringList& codigos);
    bool TraspasoAscMdb(const QStringList& codigos);
    void elegirDirectorio();
    void ejecutar(const QStringList& codigos);
    void progreso(const QString& texto);

    bool importar_;
    QLineEdit* cmp_[2];
    QCheckBox* chAviso_;
    QPushButton* cmOp_[2];
    QToolButton* image1_;
    QLabel* lbTras_;
    QLineEdit* ultimoCampo_ = nullptr;
    bool activada_ = false;
};

// The folder exchange files go to and come from when nothing else is said: "RUK" in the user's
// home folder.
QString CarpetaIntercambio();

// The existing-code question's text.
QString PreguntaCodigoExistente(const QString& codigo);

// Registers the windows of "Gestión de Códigos": TraspasarCodigos and CambiarDuplicarCodigo.
void RegistrarGestionCodigos();
