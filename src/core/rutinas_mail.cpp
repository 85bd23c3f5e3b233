#include "core/rutinas_mail.h"

#include "core/rutinas_ventanas.h"
#include "platform/shell/documentos.h"
#include "platform/ui/dialogos.h"

#include <QHash>

namespace {

// Mail result codes, numbered as Simple MAPI numbers them.
namespace CodigoMapi {
constexpr int Enviado = 0;
constexpr int Fallo = 2;
constexpr int AdjuntoNoEncontrado = 11;
constexpr int AperturaAdjunto = 12;
constexpr int DestinatariosIncorrectos = 25;
constexpr int SinLibreria = 999;
} // namespace CodigoMapi

int SegunResultado(Correo::Resultado resultado) {
    switch (resultado) {
    case Correo::Resultado::Entregado:
        return CodigoMapi::Enviado;
    case Correo::Resultado::SinPrograma:
        return CodigoMapi::SinLibreria;
    case Correo::Resultado::DestinatarioIncorrecto:
        return CodigoMapi::DestinatariosIncorrectos;
    case Correo::Resultado::AdjuntoNoEncontrado:
        return CodigoMapi::AdjuntoNoEncontrado;
    case Correo::Resultado::AdjuntoIlegible:
        return CodigoMapi::AperturaAdjunto;
    case Correo::Resultado::Fallo:
        break;
    }
    return CodigoMapi::Fallo;
}

} // namespace

QString TextoErrorMapi(int codigo) {
    static const QHash<int, QString> textos = {
        {1, QStringLiteral("Cancelado por el usuario")},
        {2, QStringLiteral("Fallo enviando correo")},
        {3, QStringLiteral("Fallo conectando al servidor de correo")},
        {4, QStringLiteral("Disco lleno")},
        {5, QStringLiteral("Memoria insuficiente")},
        {6, QStringLiteral("Bloque demasiado pequeño")},
        {8, QStringLiteral("Demasiadas sesiones abiertas")},
        {9, QStringLiteral("Demasiados ficheros")},
        {10, QStringLiteral("Demasiados ficheros adjuntados")},
        {11, QStringLiteral("Fichero adjunto no encontrado")},
        {12, QStringLiteral("Fallo en la apertura del fichero adjunto")},
        {13, QStringLiteral("Fallo adjuntando fichero")},
        {14, QStringLiteral("Destinatario desconocido")},
        {15, QStringLiteral("Tipo incorrecto de destinatario")},
        {16, QStringLiteral("No existen mensajes")},
        {17, QStringLiteral("Mensaje incorrecto")},
        {18, QStringLiteral("Texto demasiado largo")},
        {19, QStringLiteral("Sesión no válida")},
        {20, QStringLiteral("Tipo no soportado")},
        {21, QStringLiteral("Destinatario ambiguo")},
        {22, QStringLiteral("Mensaje en edición")},
        {23, QStringLiteral("Fallo en la conexión de red")},
        {24, QStringLiteral("Campos editables incorrectos")},
        {25, QStringLiteral("Destinatarios incorrectos")},
        {26, QStringLiteral("No soportado")},
        {998, QStringLiteral("Parámetro incorrecto")},
        {999, QStringLiteral("No existe la librería")},
    };
    return textos.value(codigo) + QStringLiteral(" [") + QString::number(codigo) + u']';
}

void EnviarCorreoMapi(const QStringList& adjuntos, const QList<Correo::Destinatario>& destinatarios,
                      const QString& asunto, const QString& cuerpo) {
    const int codigo = SegunResultado(Correo::Enviar({asunto, cuerpo, destinatarios, adjuntos}));
    // The mail program shows the message and the user sends or discards it there; only what
    // kept it from showing the message is told here.
    if (codigo != CodigoMapi::Enviado) Dialogos::Informacion(TextoErrorMapi(codigo));
}

int EnviarMailTo(const QString& direccion, const QString& copia, const QString& copiaOculta,
                 const QString& asunto, const QString& cuerpo) {
    const PunteroEspera puntero;
    return Documentos::Abrir(Correo::EnlaceMailTo(direccion, copia, copiaOculta, asunto, cuerpo));
}

int AbrirBlocNotas(const QString& ruta) {
    // The size rule of old chose between two Windows editors, the small one having a size limit;
    // the desktop's text viewer takes files of any size, so every file goes to it.
    const int respuesta = Documentos::Abrir(ruta);
    return respuesta > 32 ? respuesta : 0;
}
