#pragma once

#include "platform/db/base_datos.h"
#include "platform/db/espacio_trabajo.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

// "Analizar la Base de Datos": compares the user's general and data databases with the model
// copies of the year folder, brings them in line, repairs and compacts them, and writes the
// findings to "ANALISIS.TXT" in the data directory. Opened while the program has its databases
// closed; it closes itself once the analysis has run.
class AnalizarBD : public QDialog {
    Q_OBJECT
public:
    explicit AnalizarBD(QWidget* padre = nullptr);
    ~AnalizarBD() override;

    QLabel* LbMsg() const { return mensaje_; }
    // 1 "&Inicio", 0 "&Salir".
    QPushButton* CmOp(int indice) const { return indice == 1 ? inicio_ : salir_; }
    QListWidget* LsRes() const { return resultados_; }

    // "&Inicio": the whole analysis.
    void OpAnalizar();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void done(int resultado) override;

private:
    void aviso();
    bool abrirBD();
    void cerrarBD();
    void anadirLinea(const QString& texto);
    // Whether the file passes the integrity check; false when it cannot even be checked.
    static bool Sana(const QString& ruta);
    // Repairs and compacts one user database, when its drive has room for it; rows that could not
    // be read are added to the findings.
    void repararCompactar(const QString& ruta);
    QString guardarAnalisis();

    QLabel* mensaje_ = nullptr;
    QPushButton* inicio_ = nullptr;
    QPushButton* salir_ = nullptr;
    QListWidget* resultados_ = nullptr;
    bool mostrada_ = false;
    int hallazgosReparacion_ = 0;

    EspacioTrabajo espacio_;
    BaseDatos generalUsuario_;
    BaseDatos generalModelo_;
    BaseDatos datosUsuario_;
    BaseDatos datosModelo_;
};
