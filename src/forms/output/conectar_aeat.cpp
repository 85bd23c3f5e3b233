#include "forms/output/conectar_aeat.h"

#include "core/rutinas_gen.h"
#include "core/tratar_error.h"
#include "forms/engine/contexto_impreso.h"
#include "platform/sistema/fichero_entero.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pagina_web.h"
#include "platform/ui/puntero.h"

#include <QDir>

bool TributaMensual(const EntornoTelematico& entorno) {
    // As the form reads it, so that a quarter's return is handed over as a quarter's.
    ContextoImpreso contexto;
    contexto.contribuyente = entorno.contribuyente;
    return !contexto.trimestral();
}

QString PaginaPeticionAEAT(const EntornoTelematico& entorno, const QString& modelo) {
    return QDir(entorno.carpetaTrabajo).filePath(QStringLiteral("AEAT") + modelo + QStringLiteral(".htm"));
}

void ValidarEnAEAT(ValidacionAEAT validacion, const QString& modelo, const QString& fichero,
                   const EntornoTelematico& entorno, const QString& ana) {
    const auto [servidor, ruta] = DestinoValidacion(validacion, entorno.hoy);
    const DireccionAEAT destino = DireccionEnServidor(LeerServidoresAEAT(), servidor, ruta);
    if (!destino.error.isEmpty()) {
        Dialogos::Informacion(destino.error);
        return;
    }
    const QString modulo = QStringLiteral("Rutinas Generales");
    const QString procedimiento = QStringLiteral("ValidacionAEAT()");
    const QString pagina = PaginaPeticionAEAT(entorno, modelo);
    {
        PunteroEspera espera;
        const auto texto = ConReintento(modulo, procedimiento, fichero, [&] {
            QString t = LeerFichero(fichero);
            return t.remove(QStringLiteral("\r\n"));
        });
        if (!texto) return;
        const auto pares = ConReintento(modulo, procedimiento, fichero,
                                        [&] { return ParesValidacion(validacion, modelo, *texto, ana); });
        if (!pares) return;
        const QByteArray html = PaginaPeticion(modelo, fichero, destino.url, *pares);
        // It holds the taxpayer's whole return: owner-only, and never half written.
        const bool grabada = ConReintento(modulo, procedimiento, pagina, [&] {
            const ResultadoFichero r = GrabarFicheroEntero(pagina, html);
            if (!r.grabado()) throw ErrorDeSistema(r.codigo, pagina);
        });
        if (!grabada) return;
    }
    AbrirPaginaWeb(pagina);
}

void ConectarAEAT(const QString& fichero, const QString& modelo, int opcion,
                  const EntornoTelematico& entorno) {
    // Only the 111's and the 303's destinations depend on how the taxpayer files.
    bool mensual = false;
    if ((modelo == u"110" || modelo == u"111" || modelo == u"303") &&
        !ConReintento(QStringLiteral("Rutinas de Mantenimiento"), QStringLiteral("ConectarAEAT()"),
                      QString(), [&] { mensual = TributaMensual(entorno); }))
        return;
    const DestinoAEAT destino = DestinoAgencia(modelo, opcion, mensual, fichero, entorno.hoy);
    switch (destino.tipo) {
    case DestinoAEAT::Tipo::Error:
        Dialogos::Mensaje(kErrorConectarAEAT);
        return;
    case DestinoAEAT::Tipo::Ninguno:
        // The file is at its destination and the user files it by hand.
        Dialogos::Informacion(QStringLiteral("El proceso de grabación ha terminado."));
        return;
    case DestinoAEAT::Tipo::Peticion:
        ValidarEnAEAT(destino.validacion, modelo, fichero, entorno);
        return;
    case DestinoAEAT::Tipo::Pagina:
        break;
    }
    const DireccionAEAT direccion =
        DireccionEnServidor(LeerServidoresAEAT(), destino.servidor, destino.ruta, destino.consulta);
    if (!direccion.error.isEmpty()) {
        Dialogos::Informacion(direccion.error);
        return;
    }
    AbrirPaginaWeb(QString::fromLatin1(direccion.url.toEncoded()));
}

void AvisarFicheroGrabado(const QString& ruta) {
    Dialogos::Informacion(QStringLiteral("El fichero se ha grabado en:\n\n") +
                          QDir::toNativeSeparators(ruta));
}

void EntregarEnAgencia(const ResultadoTelematico& resultado, const PeticionTelematica& peticion,
                       const EntornoTelematico& entorno) {
    if (!resultado.terminado || !resultado.conectarAgencia) return;
    if (peticion.boton == 2) AvisarFicheroGrabado(resultado.rutaDestino);
    const QString modelo = resultado.modelo.isEmpty() ? peticion.modelo : resultado.modelo;
    if (resultado.validacion) {
        ValidarEnAEAT(*resultado.validacion, modelo, resultado.rutaDestino, entorno, resultado.ana);
        return;
    }
    ConectarAEAT(resultado.rutaDestino, modelo, peticion.opcion, entorno);
}
