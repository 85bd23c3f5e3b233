#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

// The directory chooser: a list of drives (the file system's root, the home directory and the
// mounted volumes), the directories of the one shown, its files that match the caller's pattern,
// and the chosen directory as a text that can be typed. Answers the text as typed on "&Aceptar",
// empty on "&Cancelar"; each program keeps the answer where its windows look for it.
class SelecDir : public QDialog {
    Q_OBJECT
public:
    explicit SelecDir(QWidget* parent = nullptr);

    // The start directory, set before the window is shown; emptied when it does not exist.
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    // One line over the lists saying what is asked; none by default.
    void setPregunta(const QString& pregunta);
    QLabel* LbPregunta() const { return pregunta_; }
    // The pattern of the file list ("*.EXE" lists the programs); every file by default.
    void setPatron(const QString& patron);

    QComboBox* Drive1() const { return drive1_; }
    QListWidget* Dir1() const { return dir1_; }
    QListWidget* File1() const { return file1_; }
    QLineEdit* Cmp() const { return cmp_; }
    // The answer: the text as typed on "&Aceptar", empty otherwise.
    QString respuesta() const { return respuesta_; }

    // Asks for a directory: the window, or the dialog service installed in its place (the tests'
    // script). The answer as typed; empty when cancelled.
    static QString Elegir(const QString& titulo, const QString& inicio,
                          const QString& patron = QStringLiteral("*.*"),
                          const QString& pregunta = QString());

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void irA(const QString& directorio, bool ponerTexto);
    void cambiarUnidad(int indice);
    void elegirDirectorio(int fila);
    void mostrarFicheros(const QString& directorio);
    void textoCambiado(const QString& texto);
    void aceptar();
    int unidadDe(const QString& directorio) const;

    QComboBox* drive1_;
    QListWidget* dir1_;
    QListWidget* file1_;
    QLineEdit* cmp_;
    QLabel* pregunta_;
    QString tag_;
    QString respuesta_;
    QString patron_ = QStringLiteral("*.*");
    QString actual_;
    bool activada_ = false;
    bool moviendo_ = false;
};
