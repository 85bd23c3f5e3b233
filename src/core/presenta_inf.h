#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

// "Presentar Información": shows a text file, prints it, and opens the model's help document when
// there is one. The opener sets Tag (the title, ending in the model number) and Parametros (the
// file's path) before showing it. A missing file is told and the window closes.
class PresentaInf : public QDialog {
    Q_OBJECT
public:
    explicit PresentaInf(QWidget* parent = nullptr);

    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    QString parametros() const { return parametros_; }
    void setParametros(const QString& parametros) { parametros_ = parametros; }

    QPlainTextEdit* Cmp(int indice) const { return indice == 0 ? cmp_ : nullptr; }
    QPushButton* Cm(int indice) const;
    // The model's help document: the year folder's "M", the model number and ".PDF".
    QString documentoAyuda() const { return ayuda_; }

    void CargarInf();
    void ImprimirInf();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QString tag_;
    QString parametros_;
    QString ayuda_;
    QPlainTextEdit* cmp_;
    QPushButton* cm_[3];
    bool activada_ = false;
};

// The text of a file as the information window shows it: every line after five blanks and
// followed by a line break. The file is read in Windows-1252.
QString TextoInformacion(const QString& ruta);
