#pragma once

#include "core/ventana_mantenimiento.h"
#include "forms/output/fichero_telematico.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The window "Telemática": saves a telematic file that already lies in the scratch folder (the
// model 190 and 347 files the import writes itself) to a directory of the user's choice under the
// name typed, at most 13 characters. The directory is proposed from, and remembered in, [General]
// PathInternet of the shared INI file; paths stay as typed. The file in the scratch folder stays.
//
// Controls: Cmp(0) the file name, Cmp(1) the directory with the chooser ImBrw beside it, ChPdf
// "Imprimir PDF (No valido para su presentación)" (model 347 only), CmOp(1) "&Enviar AEAT" (model
// 190 only), CmOp(2) "&Grabar " and CmOp(0) "&Salir". "&Enviar AEAT" saves and hands the copy to
// the agency's filing page; with the PDF box ticked the copy goes to the agency's print post and
// the window stays open.
class GrabaTelema : public QDialog, public VentanaCampos {
    Q_OBJECT
public:
    // tag: the file's name in the scratch folder, the model followed by ".LAS"; it is found there
    // whatever the case of its letters on disk.
    GrabaTelema(const QString& tag, const QString& carpetaTrabajo, QWidget* parent = nullptr);

    QLineEdit* Cmp(int indice) const override;
    QWidget* formulario() const override { return const_cast<GrabaTelema*>(this); }
    QToolButton* ImBrw() const { return imBrw_; }
    QCheckBox* ChPdf() const { return chPdf_; }
    QPushButton* CmOp(int indice) const;
    QLabel* LbTitulo() const { return lbTitulo_; }

    // "190" or "347"; empty for any other file.
    const QString& modelo() const { return modelo_; }
    // The file saved, and whether the user asked to send it ("&Enviar AEAT").
    const CopiaFichero& copia() const { return copia_; }
    bool enviar() const { return enviar_; }

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void activar();
    void elegirDirectorio();
    void grabar(int boton);

    QString tag_;
    QString carpetaTrabajo_;
    QString modelo_;
    bool activada_ = false;
    bool enviar_ = false;
    CopiaFichero copia_;

    QLabel* lbTitulo_ = nullptr;
    QLineEdit* fichero_ = nullptr;
    QLineEdit* directorio_ = nullptr;
    QToolButton* imBrw_ = nullptr;
    QCheckBox* chPdf_ = nullptr;
    QPushButton* salir_ = nullptr;
    QPushButton* enviarAeat_ = nullptr;
    QPushButton* grabar_ = nullptr;
};

// Shows the window modally on the model's file in the private scratch folder (the model
// followed by ".LAS"), as the direct writers of models 190 and 347 do once their file is written.
void AbrirGrabaTelema(const QString& modelo, QWidget* padre = nullptr);
