/*
 * Implements the launcher's directory dialog on top of DialogoDirectorios: box 0 holds the data
 * directory and box 1 the program directory. On the first show it fills both boxes from the shared
 * INI file or from defaults. On accept, ValidarDirectorios checks and records the program
 * directory, then checks, completes, possibly creates and records the data directory. Any
 * rejection returns false with the focus on the box to correct.
 */
#include "launcher/cambiar_dir.h"

#include "launcher/aplicaciones_vub.h"
#include "platform/ini/directorios_familia.h"
#include "platform/ini/ini.h"
#include "platform/sistema/programas.h"
#include "platform/text/cp1252.h"
#include "platform/ui/crear_directorio.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pantalla.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QToolButton>

namespace Vub {

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kTitulo = QStringLiteral("Información");

void Avisar(const QString& texto) {
    Dialogos::Mensaje(texto, Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion, kTitulo);
}

// A name the 1252 INI file cannot hold would be read back as another directory.
bool Registrable(const QString& directorio) {
    // Checked before each directory is written.
    if (RepresentableEnCp1252(directorio)) return true;
    Avisar(QStringLiteral("El nombre del directorio\n\n") + directorio +
           QStringLiteral("\n\ntiene caracteres que no se pueden guardar en el fichero de "
                          "configuración VUB.INI.\nSeleccione un directorio cuyo nombre no tenga "
                          "esos caracteres."));
    return false;
}

} // namespace

CambiarDir::CambiarDir(QWidget* parent)
    : DialogoDirectorios({{QStringLiteral("Image1"), QStringLiteral("Image2")},
                          {QStringLiteral("Img0"), QStringLiteral("Img1")}},
                         parent) {
    // Index i is captured by value, so each button acts on its own box.
    for (int i = 0; i < 2; ++i)
        // Where the launcher runs is where the programs are most likely installed.
        connect(botonElegir(i), &QToolButton::clicked, this,
                [this, i] { elegir(i, CarpetaLanzador()); });
}

void CambiarDir::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // showEvent runs on every reshow; the flag keeps the first values and the user's edits from
    // being reloaded.
    if (activada_) return;
    activada_ = true;
    CentrarFormulario(this);
    const QString programa =
        LeerDirectorioOPorDefecto(QStringLiteral("PathAplicacion"), CarpetaLanzador());
    // The program directory defaults to the launcher's directory and the data directory to
    // CarpetaDatosPorDefecto.
    Cmp(1)->setText(programa);
    Cmp(0)->setText(
        LeerDirectorioOPorDefecto(QStringLiteral("PathDatos"), CarpetaDatosPorDefecto()));
}

void CambiarDir::aceptar() {
    // A failed validation leaves the dialog open.
    if (ValidarDirectorios()) accept();
}

bool CambiarDir::ValidarDirectorios() {
    QLineEdit* programas = Cmp(1);
    QLineEdit* datos = Cmp(0);
    // Sets the focus and yields false, so each rejection is a single return.
    const auto rechazar = [](QLineEdit* campo) {
        campo->setFocus();
        return false;
    };
    // Blank text counts as empty, but the trimmed text is not written back.
    if (programas->text().trimmed().isEmpty()) {
        Avisar(QStringLiteral("Se ha de informar un directorio de programas."));
        return rechazar(programas);
    }
    // The box is normalised by ConBarraFinal before the checks, so the text looked up, recorded
    // and shown is the same.
    programas->setText(ConBarraFinal(programas->text()));
    // A relative directory would depend on where the launcher happened to be started.
    if (!QFileInfo(programas->text()).isAbsolute() ||
        BuscarPrograma(programas->text(), EjecutableLanzador()).isEmpty()) {
        Avisar(QStringLiteral("En el directorio de programas seleccionado no están instaladas\n"
                              "las aplicaciones de VUB Informática."));
        return rechazar(programas);
    }
    if (!Registrable(programas->text())) return rechazar(programas);
    // Written before the data directory is checked, so it stays recorded even when the data step
    // is later rejected.
    GrabarIni(kFicheroIniFamilia, kGeneral, QStringLiteral("PathAplicacion"), programas->text());

    if (datos->text().trimmed().isEmpty()) {
        Avisar(QStringLiteral("Se ha de informar el directorio de datos."));
        return rechazar(datos);
    }
    datos->setText(ConBarraFinal(datos->text()));
    // As the main program reads it: a relative data directory lies in the program directory.
    if (!QFileInfo(datos->text()).isAbsolute()) datos->setText(programas->text() + datos->text());
    if (!Registrable(datos->text())) return rechazar(datos);
    // A missing directory is offered for creation; answering no, or a failed creation, rejects.
    if (!QFileInfo(datos->text()).isDir()) {
        if (Dialogos::Mensaje(QStringLiteral("El directorio de datos no existe. ¿Desea crearlo "
                                             "ahora?"),
                              Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
                              kTitulo) != Dialogos::Respuesta::Si)
            return rechazar(datos);
        if (!CrearDirectorio(datos->text())) return rechazar(datos);
    }
    // Recorded only once the directory exists.
    GrabarIni(kFicheroIniFamilia, kGeneral, QStringLiteral("PathDatos"), datos->text());
    return true;
}

} // namespace Vub
