/*
 * Shared pieces of the form import, plus its dispatcher. One group builds SQL conditions and the
 * texts that explain them. These name the entries an import leaves out: unmarked VAT lines, quotas
 * in classes that neither accrue nor deduct, undated entries and entries of another year.
 * `AsientosQueSeNombran` reads them all in a single query. `PeriodosImportacion` turns a model and
 * period into months and the previous period. `ImportarDatosModelo` picks the import routine by
 * model code, then writes the signature boxes where they exist. `RegistrarImportaciones` installs
 * these entry points in the form services, giving each the program's books and today's date.
 */
#include "forms/import/importar_modelo.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "core/rutinas_gen.h"
#include "entries/iva_asiento.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/registro_datos.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/valores_impreso.h"
#include "forms/import/casillas_importacion.h"
#include "forms/import/importar_130.h"
#include "forms/import/importar_131.h"
#include "forms/import/importar_303.h"
#include "forms/import/importar_390.h"
#include "forms/import/importar_igic.h"
#include "forms/import/importar_resumenes.h"
#include "forms/import/importar_retenciones.h"
#include "forms/import/paso_importacion.h"
#include "platform/db/base_datos.h"
#include "platform/text/formato.h"
#include "platform/ui/dialogos.h"

#include <array>

namespace {

QString Texto(const RegistroDatos& registro, const QString& campo) {
    return TextoDeValor(registro.campo(campo));
}

// Quarter t maps to its three months. For example, 2 gives {4, 5, 6}.
QList<int> Trimestre(int t) {
    return {3 * t - 2, 3 * t - 1, 3 * t};
}

} // namespace

QString DescripcionApunte(const QDate& fecha, const QString& serie, const QString& numero,
                          const QStringList& textos) {
    QStringList partes;
    // Parts are joined by ", ". A valid date, series "A", number "12" and concept "Venta" give
    // "dd/MM/yyyy, factura A/12, Venta". An empty number drops the series too, and blank texts are
    // skipped.
    if (fecha.isValid()) partes << fecha.toString(QStringLiteral("dd/MM/yyyy"));
    const QString s = serie.trimmed(), n = numero.trimmed();
    if (!n.isEmpty()) partes << QStringLiteral("factura %1").arg(s.isEmpty() ? n : s + u'/' + n);
    for (const QString& t : textos)
        if (!t.trimmed().isEmpty()) partes << t.trimmed();
    return partes.join(QStringLiteral(", "));
}

QStringList AsientosSinMarca(const BaseDatos& db, const QString& desde,
                             const QVariantList& parametros, PasoImportacion& paso) {
    QStringList asientos;
    // The list is cleared inside the lambda because `paso` may run it again. Without that, a retry
    // would repeat entries.
    paso([&] {
        asientos.clear();
        db.recorrerConsulta(
            QStringLiteral("SELECT Fecha, SerieFactura, NumeroFactura, Concepto") + desde +
                QStringLiteral(" ORDER BY Fecha, Contador"),
            parametros, [&](const FilaConsulta& f) {
                asientos << DescripcionApunte(f.fecha(0).value_or(QDate()), f.texto(1), f.texto(2),
                                              {f.texto(3)});
                return true;
            });
    });
    return asientos;
}

QString CondicionSinMarcaIva() {
    QStringList lineas;
    for (int n = 1; n <= 3; ++n)
        lineas << QStringLiteral("((Trim('' & IvaDeducible%1) = '' OR Trim('' & IvaDeducible%1) "
                                 "NOT IN ('Sí', 'Si', 'No', 'Ex')) AND (BaseImponible%1 <> 0 OR "
                                 "CuotaIva%1 <> 0))")
                      .arg(n);
    // `'' & field` turns a Null into empty text before `Trim`, so blank marks match. Classes H, K
    // and X are never reported. An entry qualifies when any of its three lines has a base or quota
    // but a mark other than Sí, Si, No or Ex.
    return QStringLiteral("Trim('' & ClaseMov) NOT IN ('H', 'K', 'X') AND (") +
           lineas.join(QStringLiteral(" OR ")) + u')';
}

QString MotivoSinMarcaIva() {
    return QStringLiteral("Estos asientos tienen líneas con importes y sin marcar en la columna "
                          "«I.V.A.» (ni «Sí», ni «No», ni «Ex»), como quedan los hechos con un "
                          "concepto sin marcas, o con otra marca, como puede traerla un fichero: "
                          "su IVA no se ha sumado en el impreso. Márquelas en la ventana de "
                          "movimientos y vuelva a importar.");
}

QStringList AsientosConImporte(const BaseDatos& db, const QString& desde,
                               const QVariantList& parametros, PasoImportacion& paso) {
    QStringList asientos;
    paso([&] {
        asientos.clear();
        db.recorrerConsulta(
            QStringLiteral("SELECT Fecha, SerieFactura, NumeroFactura, Concepto, ImporteFactura") +
                desde + QStringLiteral(" ORDER BY Fecha, Contador"),
            parametros, [&](const FilaConsulta& f) {
                asientos << DescripcionApunte(
                    f.fecha(0).value_or(QDate()), f.texto(1), f.texto(2),
                    {f.texto(3), QStringLiteral("importe %1")
                                     .arg(ImporteConMiles(f.importe(4).value_or(Importe())))});
                return true;
            });
    });
    return asientos;
}

AsientosNombrados AsientosQueSeNombran(const BaseDatos& db, const QString& desde,
                                       const QVariantList& parametros, bool sinFecha,
                                       const QString& otroAnyo,
                                       const QVariantList& parametrosOtroAnyo,
                                       PasoImportacion& paso) {
    // Both selections are of one taxpayer's entries: their WHERE parts are joined under one
    // FROM and the taxpayer's condition, so that his book is read once however many notices
    // there are, by its index.
    static const QString kDesde =
        QStringLiteral(" FROM Movimientos WHERE Codigo = ? AND Contador > 0 AND ");
    // Both WHERE parts must begin with the same prefix, and both parameter lists must start with
    // the same taxpayer code. Otherwise stripping the prefix and sharing the first parameter would
    // read the wrong rows.
    Q_ASSERT(desde.startsWith(kDesde) && otroAnyo.startsWith(kDesde));
    Q_ASSERT(!parametros.isEmpty() && parametros.value(0) == parametrosOtroAnyo.value(0));
    const QString donde = desde.mid(kDesde.size()), dondeOtro = otroAnyo.mid(kDesde.size());
    const QString sinMarca = CondicionSinMarcaIva(), cuota = CondicionCuotaSinIva();
    // When undated entries are not wanted, the condition "1 = 0" never holds, so its flag column
    // is always 0.
    const QString undated =
        sinFecha ? QStringLiteral("Fecha IS NULL AND NOT ") + CondicionCriterioCajaSql()
                 : QStringLiteral("1 = 0");
    // Columns 5 to 7 flag which notice conditions a row meets. One row can therefore appear in
    // several notices while being read only once.
    const QString sql =
        QStringLiteral("SELECT Fecha, SerieFactura, NumeroFactura, Concepto, ImporteFactura, "
                       "IIf(%1, 1, 0), IIf(%2, 1, 0), IIf(%3, 1, 0)")
            .arg(sinMarca, cuota, undated) +
        // The notices' own conditions first, as they are cheaper than the period's and most
        // entries meet none of them.
        kDesde + QStringLiteral("((%1) OR (((%2) OR (%3) OR (%4)) AND (%5)))")
                     .arg(dondeOtro, undated, cuota, sinMarca, donde) +
        QStringLiteral(" ORDER BY Fecha, Contador");
    // The order follows the placeholders of the WHERE clause: the shared code first, then the
    // other-year parameters, then the period's. The first parameter of each list is dropped
    // because the prefix's placeholder has already taken it.
    QVariantList todos{parametros.value(0)};
    todos += parametrosOtroAnyo.mid(1);
    todos += parametros.mid(1);
    AsientosNombrados n;
    paso([&] {
        n = {};
        db.recorrerConsulta(sql, todos, [&](const FilaConsulta& f) {
            const QDate fecha = f.fecha(0).value_or(QDate());
            const QString importe =
                QStringLiteral("importe %1").arg(ImporteConMiles(f.importe(4).value_or(Importe())));
            const QString conImporte =
                DescripcionApunte(fecha, f.texto(1), f.texto(2), {f.texto(3), importe});
            // An entry of the year is in the first selection; one of another year, in the second.
            if (fecha.isValid() && fecha.year() != kAnyoFiscal) {
                n.otroAnyo << conImporte;
                return true;
            }
            // The unmarked-lines notice omits the amount, while the other notices carry it.
            if (f.entero(5) != 0)
                n.sinMarca << DescripcionApunte(fecha, f.texto(1), f.texto(2), {f.texto(3)});
            if (f.entero(6) != 0) n.cuotaSinIva << conImporte;
            if (f.entero(7) != 0) n.sinFecha << conImporte;
            return true;
        });
    });
    return n;
}

QString CondicionCuotaSinIva() {
    return QStringLiteral("RegimenIva = 'G' AND Trim('' & ClaseMov) IN ('H', 'K', 'M', 'E', 'X', "
                          "'S') AND (CuotaIva1 <> 0 OR CuotaIva2 <> 0 OR CuotaIva3 <> 0)");
}

QString MotivoCuotaSinIva() {
    return QStringLiteral("Estos asientos tienen cuota de IVA en una clase que no la devenga ni la "
                          "deduce (entregas intracomunitarias y exportaciones, exentas; "
                          "amortizaciones y empleados, que no son operaciones; operaciones no "
                          "sujetas; suplidos, pagados en nombre del cliente): esa cuota no se ha "
                          "sumado en el impreso. Si la clase no es la del asiento, corríjala en "
                          "la ventana de movimientos y vuelva a importar.");
}

QString MotivoSinFecha() {
    return QStringLiteral("Estos asientos no tienen fecha: se han sumado en el último periodo del "
                          "año. Póngales su fecha en la ventana de movimientos y vuelva a "
                          "importar.");
}

QString CondicionOtroAnyo() {
    return QStringLiteral("Fecha IS NOT NULL AND Year(Fecha) <> %1").arg(kAnyoFiscal);
}

QString MotivoOtroAnyo() {
    return QStringLiteral("Estos asientos tienen fecha de otro año: no son de los libros de %1 y "
                          "no se han sumado en el impreso. Corrija su fecha en la ventana de "
                          "movimientos, o llévelos a los libros de su año, y vuelva a importar.")
        .arg(kAnyoFiscal);
}

void AvisarSinMarca(const QString& motivo, const QStringList& asientos) {
    if (asientos.isEmpty()) return;
    Dialogos::Mensaje(motivo + QStringLiteral("\n\n") + asientos.join(u'\n'),
                      Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion,
                      QStringLiteral("Importación"));
}

QString CondicionMesesImportacion(const QString& marcas) {
    // An undated entry counts as month 12 through `Nz`. Entries whose `ClaveCriterioCaja` is 'Z'
    // are placed by the month of collection instead, and only when that collection falls in the
    // fiscal year. `marcas` is substituted into both IN lists.
    return QStringLiteral("((Nz(Month(Fecha), 12) IN %1 AND ('' & ClaveCriterioCaja) <> 'Z') OR "
                          "(('' & ClaveCriterioCaja) = 'Z' AND Year(FechaCobroCriterioCaja) = %2 "
                          "AND Month(FechaCobroCriterioCaja) IN %1))")
        .arg(marcas)
        .arg(kAnyoFiscal);
}

PeriodoImportacion PeriodosImportacion(const QString& modelo, const QString& periodo,
                                       bool mensual) {
    PeriodoImportacion r;
    bool numero = false;
    const int p = periodo.trimmed().toInt(&numero);
    // A non-numeric period returns no months and no previous period.
    if (!numero) return r;
    // Monthly for 303 and 115 only when the taxpayer files monthly. For 110 it is monthly whenever
    // the period has two characters, so "01" is a month and "1" is a quarter.
    const bool porMes = (mensual && (modelo == u"303" || modelo == u"115")) ||
                        (modelo == u"110" && periodo.trimmed().size() == 2);
    if (porMes) {
        if (p < 1 || p > 12) return r;
        r.meses = {p};
        // Only 303 carries over from the previous month, zero-padded: month 3 gives "02".
        if (modelo == u"303" && p > 1)
            r.anterior = QStringLiteral("%1").arg(p - 1, 2, 10, QLatin1Char('0'));
        return r;
    }
    if (p < 1 || p > 4) return r;
    r.meses = Trimestre(p);
    // Quarterly 303, 420 and 310 carry over from quarter p − 1, except 310's fourth quarter. For
    // example, 420 "3" gives months {7, 8, 9} with previous "2".
    if ((modelo == u"303" || modelo == u"420" || modelo == u"310") && p > 1 &&
        !(modelo == u"310" && p == 4))
        r.anterior = QString::number(p - 1);
    return r;
}

QString TextoCuentaImportacion(const RegistroDatos& contribuyente, const RegistroDatos* socio,
                               Importe participacion) {
    // The partner's account is used only when a partner is given and the participation is not
    // exactly 100. Otherwise the taxpayer's account is used.
    const RegistroDatos& r =
        participacion == Importe::desdeEntero(100) || !socio ? contribuyente : *socio;
    QStringList partes;
    for (const char* campo :
         {"BancoIBAN", "BancoEntidad", "BancoOficina", "BancoDC", "BancoCuenta"})
        partes << Texto(r, QString::fromLatin1(campo));
    return partes.join(QStringLiteral("  "));
}

void EscribirFirmaImportacion(ImpresoCargado& impreso, const QString& modelo, const QDate& hoy,
                              const QString& poblacion, const QString& cuenta) {
    static const std::array<const char*, 12> kMeses = {
        "ENERO", "FEBRERO", "MARZO",      "ABRIL",   "MAYO",      "JUNIO",
        "JULIO", "AGOSTO",  "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
    struct Firma {
        const char16_t* modelo;
        int dia, mes, anyo, lugar, cuenta; // 0: not written
    };
    static const Firma kFirmas[] = {{u"130", 27, 28, 29, 26, 23},
                                    {u"131", 22, 23, 24, 21, 16},
                                    {u"115", 29, 30, 31, 0, 7},
                                    {u"110", 38, 39, 40, 37, 26}};
    // Only the four listed models get a signature. Any other model leaves the form untouched.
    for (const Firma& f : kFirmas) {
        if (modelo != f.modelo) continue;
        CasillasImportacion c(impreso);
        c.numero(1, f.dia, hoy.day());
        // Month names are indexed by `month() − 1`, so January selects index 0.
        c.texto(1, f.mes, QString::fromLatin1(kMeses[hoy.month() - 1]));
        c.numero(1, f.anyo, hoy.year());
        // A place box of 0 means the model has none, as for 115. The account is always written.
        if (f.lugar) c.texto(1, f.lugar, poblacion);
        c.texto(1, f.cuenta, cuenta);
    }
}

void ImportarDatosModelo(ImportacionImpreso& datos, const FuenteImportacion& fuente) {
    ImpresoCargado& impreso = *datos.impreso;
    // Reset before every model, whatever its branch.
    impreso.ActividadCeutaMelilla = 0;
    const QString& modelo = datos.codigoModelo;
    PasoImportacion paso;
    try {
        if (modelo == u"303" || modelo == u"310" || modelo == u"311") {
            // Without a taxpayer's record the form's own raises "no current record".
            const RegistroDatos& contribuyente = fuente.contribuyente
                                                     ? *fuente.contribuyente
                                                     : impreso.contexto.registroContribuyente();
            // Monthly filing is read from the taxpayer's `IvaMensual` field equal to "Sí". It
            // decides whether the period is taken as a month.
            const bool mensual =
                Texto(contribuyente, QStringLiteral("IvaMensual")).trimmed() == u"Sí";
            paso.contexto =
                modelo == u"303" ? QStringLiteral("Movimientos") : QStringLiteral("Iva");
            Importar303(impreso, datos, fuente, PeriodosImportacion(modelo, datos.periodo, mensual),
                        mensual, paso);
            return;
        }
        if (modelo == u"420") {
            // The IGIC settlement works by quarter, whatever the taxpayer's VAT filing.
            Importar420(impreso, datos, fuente, PeriodosImportacion(modelo, datos.periodo, false),
                        paso);
            return;
        }
        if (modelo == u"130" || modelo == u"131") {
            // A partner's instalment is his share of the entity's: without one there is none to
            // work out, and a form of zeros would pass for a true return.
            if (datos.prefijo == u"S" && datos.participacion <= Importe()) {
                Dialogos::Mensaje(
                    QStringLiteral("El socio no tiene porcentaje de participación en la entidad. "
                                   "Indíquelo en los datos del socio y vuelva a importar."),
                    Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion,
                    QStringLiteral("Importación"));
                return;
            }
            if (modelo == u"130")
                Importar130(impreso, datos, fuente, paso);
            else
                Importar131(impreso, datos, fuente, paso);
            const RegistroDatos& contribuyente = fuente.contribuyente
                                                     ? *fuente.contribuyente
                                                     : impreso.contexto.registroContribuyente();
            EscribirFirmaImportacion(
                impreso, modelo, fuente.hoy, Texto(contribuyente, QStringLiteral("Poblacion")),
                TextoCuentaImportacion(contribuyente, fuente.socio, datos.participacion));
            return;
        }
        if (modelo == u"110" || modelo == u"115") {
            const RegistroDatos& contribuyente = fuente.contribuyente
                                                     ? *fuente.contribuyente
                                                     : impreso.contexto.registroContribuyente();
            // Monthly VAT filers file the 115 monthly too; the 111's period says it itself.
            const bool mensual =
                modelo == u"115" &&
                Texto(contribuyente, QStringLiteral("IvaMensual")).trimmed() == u"Sí";
            // When `ImportarRetenciones` returns false, the model falls through to the common
            // ending below, as if nothing were found.
            if (ImportarRetenciones(impreso, datos, fuente,
                                    PeriodosImportacion(modelo, datos.periodo, mensual), paso)) {
                EscribirFirmaImportacion(
                    impreso, modelo, fuente.hoy, Texto(contribuyente, QStringLiteral("Poblacion")),
                    TextoCuentaImportacion(contribuyente, fuente.socio, datos.participacion));
                return;
            }
        }
        // The sections of the other settlement models are not part of this version: each
        // answers as it does when the books hold nothing for it.
        CasillasImportacion casillas(impreso);
        // The year goes into 110's box 40 before the notice is shown, and into 115's box 31 after
        // it.
        if (modelo == u"110") casillas.numero(1, 40, fuente.hoy.year());
        AvisarSinDatosImportacion();
        if (modelo == u"115") casillas.numero(1, 31, fuente.hoy.year());
    } catch (const ImportacionAbandonada&) {
    } catch (const ErrorSistema& e) {
        TratarError(QStringLiteral("Rutinas Impreso"), QStringLiteral("ICargarValImportar()"), e,
                    paso.contexto);
    }
}

void RegistrarImportaciones() {
    // The program's books and the open form's taxpayer, today.
    const auto fuenteDelPrograma = [](const ImportacionImpreso& datos) {
        FuenteImportacion fuente;
        fuente.datos = &DbDatos;
        fuente.contribuyente = datos.impreso->contexto.contribuyente;
        fuente.socio = datos.impreso->contexto.socio;
        fuente.pathDatos = PathDatos;
        fuente.hoy = QDate::currentDate();
        return fuente;
    };
    ServiciosDeImpreso().importarDatosModelo = [fuenteDelPrograma](ImportacionImpreso& datos) {
        ImportarDatosModelo(datos, fuenteDelPrograma(datos));
    };
    ServiciosDeImpreso().importarDatosResumenes = [fuenteDelPrograma](ImportacionImpreso& datos) {
        FuenteImportacion fuente = fuenteDelPrograma(datos);
        // Only the summaries get a working folder, the program's temporary directory.
        fuente.carpetaTrabajo = DirectorioTemporal();
        ImportarDatosResumenes(datos, fuente);
    };
    ServiciosDeImpreso().resumenesConImportacion = {
        QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003"), QStringLiteral("190"),
        QStringLiteral("210"), QStringLiteral("340"), QStringLiteral("347"),
        QStringLiteral("390"), QStringLiteral("421"), QStringLiteral("425"),
        QStringLiteral("180")};
}
