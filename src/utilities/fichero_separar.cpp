/*
 * Builds the backup window: the origin label is fixed to PathDatos, the browse button picks the
 * destination folder, and "&Inicio" runs ::OpSeparar inside ejecutar, with progress texts passed
 * to mostrarProgreso. It also registers both the backup and restore windows with Opciones under
 * their object names.
 */
#include "utilities/fichero_separar.h"

#include "core/aplicacion_guardada.h"
#include "core/globales.h"
#include "core/opciones.h"
#include "utilities/copia_separar.h"
#include "utilities/fichero_juntar.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

FicheroSeparar::FicheroSeparar(QWidget* padre)
    : VentanaCopia(QStringLiteral("FicheroSeparar"), QStringLiteral("Copia de Seguridad"),
                   QStringLiteral("hacer las copias"), false, padre) {
    LbOri()->setText(PathDatos);
    ConectarGuardado(Im(), &QToolButton::clicked, this, &FicheroSeparar::ElegirDestino);
    ConectarGuardado(CmOp(1), &QPushButton::clicked, this, &FicheroSeparar::OpSeparar);
}

void FicheroSeparar::ElegirDestino() {
    elegirCarpeta(LbDes(), QStringLiteral("Buscar Destino"));
}

void FicheroSeparar::OpSeparar() {
    // The :: reaches the free backup function, not this same-named member.
    ejecutar([this] {
        AvisosCopia avisos;
        avisos.progreso = [this](const QString& texto) { mostrarProgreso(texto); };
        ::OpSeparar(LbOri()->text(), LbDes()->text(), avisos);
    });
}

void RegistrarCopiaRestauracion() {
    Opciones::Registrar(QStringLiteral("FicheroSeparar"), [](const Apertura&) {
        // A stack window shown modally; exec blocks until it closes, then it is destroyed.
        FicheroSeparar ventana;
        ventana.exec();
    });
    Opciones::Registrar(QStringLiteral("FicheroJuntar"), [](const Apertura&) {
        FicheroJuntar ventana;
        ventana.exec();
    });
}
