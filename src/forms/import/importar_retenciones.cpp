#include "forms/import/importar_retenciones.h"

#include "forms/engine/impreso_cargado.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/import/casillas_importacion.h"
#include "forms/import/paso_importacion.h"
#include "platform/db/base_datos.h"
#include "platform/report/fila.h"
#include "platform/ui/dialogos.h"

#include <QSet>
#include <array>

namespace {

// One expense entry of the period, as the withholding returns read it.
struct EntradaRetencion {
    QString clase;
    Importe base, retencion;
    QString nif;         // trimmed, in capitals
    QString descripcion; // how the notice names an entry without NIF
};

// Payees by NIF: as many as the entries hold, with no ceiling. An entry without NIF cannot be
// told from another, so it counts once each time, and is kept to be named.
class Perceptores {
public:
    void contar(const EntradaRetencion& e) {
        if (e.nif.isEmpty())
            anonimos_ << e.descripcion;
        else
            nifs_.insert(e.nif);
    }
    qsizetype numero() const { return nifs_.size() + anonimos_.size(); }
    const QStringList& anonimos() const { return anonimos_; }

private:
    QSet<QString> nifs_;
    QStringList anonimos_;
};

QString Descripcion(const FilaConsulta& f) {
    return DescripcionApunte(f.fecha(6).value_or(QDate()), f.texto(9), f.texto(8),
                             {f.texto(7), f.texto(10)});
}

QList<EntradaRetencion> LeerEntradas(const BaseDatos& db, const QString& codigo,
                                     const PeriodoImportacion& periodo, bool arrendamientos,
                                     PasoImportacion& paso) {
    QStringList marcas(periodo.meses.size(), QStringLiteral("?"));
    const QString sql =
        QStringLiteral("SELECT ClaseMov, BaseImponible1, BaseImponible2, BaseImponible3, "
                       "Retencion, NifClienteProveedor, Fecha, Concepto, NumeroFactura, "
                       "SerieFactura, Comentario FROM Movimientos WHERE Codigo = ? AND "
                       "Contador > 0 AND TipoIG = 'G' AND ") +
        (arrendamientos ? QStringLiteral("ClaseMov = 'A'")
                        : QStringLiteral("RegimenIva IN ('G', 'S', 'A', 'R', 'E') AND "
                                         "ClaseMov IN ('F', 'E', '+')")) +
        QStringLiteral(" AND ") + CondicionMesesImportacion(u'(' + marcas.join(u", ") + u')') +
        QStringLiteral(" ORDER BY Contador");
    QVariantList p{codigo};
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (int m : periodo.meses)
            p << m;
    QList<EntradaRetencion> entradas;
    paso([&] {
        entradas.clear();
        db.recorrerConsulta(sql, p, [&entradas](const FilaConsulta& f) {
            EntradaRetencion e;
            e.clase = f.texto(0);
            for (int c = 1; c <= 3; ++c)
                e.base += Informes::ImporteDeValor(f.valor(c));
            e.retencion = Informes::ImporteDeValor(f.valor(4));
            e.nif = f.texto(5).trimmed().toUpper();
            if (e.nif.isEmpty()) e.descripcion = Descripcion(f);
            entradas << std::move(e);
            return true;
        });
    });
    return entradas;
}

void AvisarSinNif(const QStringList& anonimos, const QString& quienes) {
    if (anonimos.isEmpty()) return;
    Dialogos::Mensaje(QStringLiteral("Estos apuntes no tienen el NIF del %1: cada uno se ha "
                                     "contado como un perceptor distinto.\n\n")
                              .arg(quienes) +
                          anonimos.join(u'\n'),
                      Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion,
                      QStringLiteral("Importación"));
}

} // namespace

bool ImportarRetenciones(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                         const FuenteImportacion& fuente, const PeriodoImportacion& periodo,
                         PasoImportacion& paso) {
    if (periodo.meses.isEmpty()) return false;
    const bool arrendamientos = datos.codigoModelo == u"115";
    paso.contexto = QStringLiteral("Movimientos");
    const QList<EntradaRetencion> entradas =
        LeerEntradas(*fuente.datos, datos.codigoContribuyente, periodo, arrendamientos, paso);
    if (entradas.isEmpty()) return false;

    CasillasImportacion c(impreso);
    if (arrendamientos) {
        std::array<Importe, 7> s{}; // 1 to 6
        Perceptores arrendadores;
        for (const EntradaRetencion& e : entradas) {
            s[2] += e.base;
            s[3] += e.retencion;
            arrendadores.contar(e);
        }
        s[1] = Importe::desdeEntero(arrendadores.numero());
        s[5] = s[3];
        s[6] = s[3];
        for (int k = 1; k <= 6; ++k)
            c.numero(1, k, s[k]);
        AvisarSinNif(arrendadores.anonimos(), QStringLiteral("arrendador"));
        return true;
    }

    std::array<Importe, 26> s{}; // 1 to 25
    Perceptores profesionales, empleados;
    for (const EntradaRetencion& e : entradas) {
        if (e.clase == u"E") {
            s[2] += e.base;
            s[3] += e.retencion;
            empleados.contar(e);
        } else if (!e.retencion.esCero()) {
            s[8] += e.base;
            s[9] += e.retencion;
            profesionales.contar(e);
        }
    }
    s[1] = Importe::desdeEntero(empleados.numero());
    s[7] = Importe::desdeEntero(profesionales.numero());
    for (int k = 1; k <= 25; ++k)
        c.numero(1, k, s[k]);
    AvisarSinNif(empleados.anonimos() + profesionales.anonimos(), QStringLiteral("perceptor"));
    return true;
}
