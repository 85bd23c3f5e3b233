#include "forms/output/escritor_telematico.h"

#include "core/globales.h"
#include "core/tratar_error.h"
#include "forms/engine/registro_datos.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/output/fichero_telematico.h"
#include "forms/output/historico.h"
#include "maintenance/avisos.h"
#include "platform/text/cp1252.h"
#include "platform/ui/dialogos.h"

namespace EscritorTelematico {

void AvisarSinDiseno() {
    Dialogos::Mensaje(QStringLiteral("La AEAT no ha facilitado el módulo de impresión para el ejercicio ") +
                          QString::number(kAnyoFiscal) +
                          QStringLiteral(".\n\nEn la próxima versión se enviará dicho módulo."),
                      Dialogos::Icono::Exclamacion);
}

EstadoRegistro Estado(const PeticionTelematica& peticion, const EntornoTelematico& entorno,
                      const QString& modelo) {
    EstadoRegistro estado;
    estado.impreso = entorno.impreso;
    estado.contribuyente = entorno.contribuyente;
    estado.socio = entorno.socio;
    estado.modelo = modelo;
    estado.opcion = peticion.opcion;
    estado.hoy = entorno.hoy;
    return estado;
}

bool CuentaCorrienteTributaria(const EntornoTelematico& entorno) {
    return entorno.contribuyente &&
           entorno.contribuyente->campo(QStringLiteral("CuentaCorrienteTributaria")).toString() == u"Sí";
}

QByteArray BytesFichero(const QString& texto) {
    return CodificarCp1252(texto) + "\r\n";
}

ResultadoTelematico Terminar(const PeticionTelematica& peticion, EntornoTelematico& entorno,
                             const QString& modeloFichero, const QString& texto,
                             const QStringList& errores, const QString& modeloHistorico,
                             const QString& periodoHistorico, double importeHistorico) {
    ResultadoTelematico r;
    r.errores = errores;
    if (!errores.isEmpty()) {
        // A file with a field left unfilled would be filed wrong: it never reaches the destination.
        Dialogos::Mensaje(TextoFicheroIncompleto(modeloFichero, errores, true),
                          Dialogos::Icono::Exclamacion, QStringLiteral("Información"));
        return r;
    }
    const EntregaFichero entrega =
        GrabarFicheroTelematico(BytesFichero(texto), entorno.carpetaTrabajo,
                                modeloFichero + QStringLiteral(".LAS"), peticion.directorio,
                                peticion.fichero);
    if (!entrega.grabado) {
        r.sinReemplazar = entrega.rechazado;
        if (!entrega.rechazado)
            Dialogos::Mensaje(entrega.fallo, Dialogos::Icono::Exclamacion, QStringLiteral("Información"));
        return r;
    }
    r.terminado = true;
    r.rutaDestino = entrega.rutaDestino;
    // Under the code the models window keeps, so that the filing notices find it.
    if (entorno.general.isOpen() && RegistraResultado(modeloHistorico)) {
        const Importe importe = Importe::desdeDouble(importeHistorico).value_or(Importe());
        ConReintento(QStringLiteral("Rutinas Grabación Historico"), QStringLiteral("PDFImprime"),
                     QStringLiteral("Historico"), [&] {
                         GrabarHistorico(entorno.general, entorno.codigo, ModeloHistorico(modeloHistorico),
                                         periodoHistorico, RedondearImporte(importe));
                     });
    }
    r.modelo = modeloFichero;
    // The hand-over replaces the notice; models the agency has no page for end with the notice.
    const DestinoAEAT::Tipo destino =
        DestinoAgencia(modeloFichero, peticion.opcion, true, r.rutaDestino, entorno.hoy).tipo;
    r.conectarAgencia = (peticion.boton == 2 || peticion.opcion == 0) &&
                        (destino == DestinoAEAT::Tipo::Pagina || destino == DestinoAEAT::Tipo::Peticion);
    if (!r.conectarAgencia)
        Dialogos::Informacion(QStringLiteral("El proceso de grabación ha terminado."));
    return r;
}

} // namespace EscritorTelematico
