#pragma once

#include "apoyo/apoyo.h"
#include "forms/import/libro_303.h"
#include "forms/output/escritor_telematico.h"
#include "platform/ui/dialogos_guion.h"

#include <QDir>

// The output dialog's notice of a file refused for the fields listed, which leaves nothing at the
// destination, as the user reads it.
inline QString AvisoFicheroIncompleto(const char* modelo, const char* campos) {
    return QStringLiteral("El fichero del modelo %1 está incompleto: no se han podido rellenar estos "
                          "campos:\n\n%2\n\nNo se ha grabado ningún fichero en el directorio de "
                          "destino.")
        .arg(QString::fromLatin1(modelo), QString::fromUtf8(campos));
}

// The informative returns' output from a book and its imported form: the writer's surroundings
// and requests, in a temporary folder.
class SalidaInformativa : public Libro303 {
protected:
    EntornoTelematico Entorno() {
        EntornoTelematico e;
        e.impreso = &impreso;
        e.contribuyente = &contribuyente;
        e.carpetaDisenos = QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/");
        e.carpetaTrabajo = dir.ruta(QStringLiteral("trabajo/"));
        QDir().mkpath(e.carpetaTrabajo);
        return e;
    }

    // The output dialog's request of a file named fichero in the folder carpeta of dir, made.
    PeticionTelematica Peticion(const QString& modelo, const QString& periodo, const QString& fichero,
                                const QString& carpeta) {
        PeticionTelematica p;
        p.modelo = modelo;
        p.periodo = periodo;
        p.fichero = fichero;
        p.directorio = dir.ruta(carpeta);
        QDir().mkpath(p.directorio);
        return p;
    }

    // The output dialog's notice of a file of the model: its refusal naming what stops it, or its
    // end when there is no error.
    static void ResponderSalida(Dialogos::Guion& guion, const QString& modelo, const char* error) {
        if (error)
            guion.responder(Dialogos::Respuesta::Aceptar,
                            QStringLiteral("El fichero del modelo %1 está incompleto: no se han podido rellenar "
                                           "estos campos:\n\n%2\n\nNo se ha grabado ningún fichero en el "
                                           "directorio de destino.")
                                .arg(modelo, QString::fromUtf8(error)),
                            {.titulo = QStringLiteral("Información")});
        else
            guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."),
                            {.titulo = QStringLiteral("Información")});
    }

    DirectorioPrueba dir;
};
