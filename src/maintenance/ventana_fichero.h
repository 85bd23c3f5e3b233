#pragma once

#include "maintenance/ventana_registro.h"
#include "platform/db/recordset.h"

#include <QFrame>
#include <QMap>
#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;

// A record window of a taxpayer's master file, laid out from the field dictionary: the frame of
// the record windows (help line, folder tabs, title box, button strip) around one caption and
// text box per field of its table. It opens the taxpayer's rows of the table and runs on the
// record engine; the windows with work of their own derive from it.
class VentanaFichero : public QWidget, public VentanaRegistro {
public:
    struct Etiqueta {
        int indice;
        const char* texto;
    };

    // The caption of a field by its index; an empty text shows the field's column.
    using Rotulos = std::function<QString(int indice)>;

    // nombre: the window's name in the dictionary ("Representantes"); carpeta: its folder tab
    // (-1 for none); codigo: the taxpayer. Captions not given show the field's column.
    VentanaFichero(const QString& nombre, const QString& titulo, int carpeta,
                   const QString& codigo, std::initializer_list<Etiqueta> etiquetas = {},
                   QWidget* padre = nullptr);
    VentanaFichero(const QString& nombre, const QString& titulo, int carpeta,
                   const QString& codigo, const Rotulos& rotulos, QWidget* padre = nullptr);
    ~VentanaFichero() override;

    // Opens the recordset and gets the window ready; then shows it on the record of the Tag. False
    // when the window closed at once (its rows could not be read, or there are none and no new
    // one was wanted).
    bool abrir();

    QLineEdit* Cmp(int indice) const override { return campos_.value(indice); }
    QWidget* formulario() const override { return const_cast<VentanaFichero*>(this); }
    QListWidget* LsCmp() const override { return lista_; }
    QWidget* ShCmp() const override { return marco_; }
    QLabel* LbAyuda() const override { return ayuda_; }
    QWidget* ImInfo() const override;
    QLabel* LbOp(int indice) const override;
    QLabel* LbMov(int indice) const override;
    QLabel* LbVub() const override { return vub_; }
    QLabel* LbMnt(int indice) const override;
    QFrame* Carpeta(int indice) const override;
    QLabel* LbCod() const override { return cod_; }
    QFrame* ShCod() const override { return cajaCod_; }
    QLabel* ImMov(int indice) const override;
    QLabel* ImOp(int indice) const override;

    QString codigoContribuyente() override { return codigo_; }
    Recordset* recordset() override { return rs_.isOpen() ? &rs_ : nullptr; }
    void descargar() override;

    // The picture that opens the record preview of the taxpayer's master files.
    QLabel* ImVista() const { return imVista_; }
    // Its click: the preview, after saving the record on show (AbrirVistaPrevia).
    virtual void ImVista_Click();

protected:
    // Hands every change of a field's text to cambio, with the field's index.
    void AlCambiarCampos(const std::function<void(int)>& cambio);
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    // The window's keys from a control that is no field (a button, a check box, the value list),
    // which leaves them unused.
    void keyPressEvent(QKeyEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    QString codigo_;
    Recordset rs_;
    QMap<int, QLineEdit*> campos_;
    QListWidget* lista_ = nullptr;
    QFrame* marco_ = nullptr;
    QLabel* ayuda_ = nullptr;
    QLabel* info_ = nullptr;
    QLabel* vub_ = nullptr;
    QLabel* firma_ = nullptr;
    QLabel* cod_ = nullptr;
    QFrame* cajaCod_ = nullptr;
    QLabel* imVista_ = nullptr;
    std::array<QLabel*, 7> lbOp_{};
    std::array<QLabel*, 7> imOp_{};
    std::array<QLabel*, 5> lbMov_{};
    std::array<QLabel*, 5> imMov_{};
    std::array<QLabel*, 13> lbMnt_{};
    std::array<QFrame*, 13> carpetas_{};
    bool descargando_ = false;
};
