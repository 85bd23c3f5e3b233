#include "core/informador_errores.h"

#include "core/presentar_error.h"
#include "core/rutinas_ventanas.h"
#include "platform/ui/dialogos.h"

#include <QApplication>
#include <algorithm>
#include <array>

namespace {

constexpr std::array<long, 15> kBloqueos = {3000, 3006, 3008, 3009, 3045, 3185, 3186, 3187,
                                            3188, 3189, 3197, 3260, 3261, 3262, 3356};
constexpr std::array<long, 3> kDefectos = {3049, 3051, 3343};

bool EsBloqueo(long numero) {
    return std::ranges::find(kBloqueos, numero) != kBloqueos.end();
}

bool EsDefecto(long numero) {
    return std::ranges::find(kDefectos, numero) != kDefectos.end();
}

const QString kTitulo = QStringLiteral("Información");

int Bloqueado(const QString& contexto) {
    const QString nombre = contexto.isEmpty() ? QStringLiteral("Fichero") : contexto;
    const auto respuesta = Dialogos::Mensaje(
        nombre + QStringLiteral(" bloqueado(a) en estos momentos."),
        Dialogos::Botones::ReintentarCancelar + Dialogos::Icono::Pregunta, kTitulo);
    return respuesta == Dialogos::Respuesta::Reintentar ? RespuestaError::Reintentar
                                                        : RespuestaError::Bloqueado;
}

int Defectuosa(const QString& contexto) {
    // Only a missing context becomes "Fichero"; an empty one stays empty.
    const QString nombre = contexto.isNull() ? QStringLiteral("Fichero") : contexto;
    Dialogos::Mensaje(
        nombre +
            QStringLiteral(" está defectuosa o el formato de la base de datos es incorrecto.") +
            QStringLiteral("\n\n") +
            QStringLiteral("Salga de esta aplicación y ejecute el programa ReparaBD.Exe que está "
                           "en el directorio C:\\WINDOWS. Si el problema persiste anote este "
                           "error y contacte con VUB."),
        Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion, kTitulo);
    return RespuestaError::Defectuosa;
}

} // namespace

long ClaseDeError(long numero) {
    if (EsBloqueo(numero)) return 1;
    if (EsDefecto(numero)) return 2;
    return numero;
}

int InformadorInteractivo::tratar(const QString& modulo, const QString& procedimiento,
                                  const QString& contexto, const ErrorSistema& error) {
    // Whatever hourglass the failing procedure put up, the user answers with the arrow.
    PunteroPorDefecto();
    // Classified by the lists themselves: an error whose own number is 1 or 2 is neither locked
    // nor damaged.
    if (EsBloqueo(error.numero())) return Bloqueado(contexto);
    if (EsDefecto(error.numero())) return Defectuosa(contexto);
    PresentarError ventana(modulo, procedimiento, contexto, error, QApplication::activeWindow());
    ventana.exec();
    return RespuestaError::Otro;
}
