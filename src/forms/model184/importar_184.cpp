/*
 * Imports a partnership's data into the model 184 in three steps that must run in order:
 * LeerImportacion184 reads the members, their 130 and 131 returns and the three kinds of activity
 * from the database; CalcularImportacion184 turns them into rows of page 1 (activities) and page 3
 * (members) plus warnings, without touching the database; EscribirImportacion184 replaces pages 1
 * to 3 and updates the cover totals. Importar184 runs the three under a retrying step and shows
 * the outcome, and ImportarConPregunta184 asks before starting, since every field is overwritten.
 */
#include "forms/model184/importar_184.h"

#include "core/bases_datos.h"
#include "core/tratar_error.h"
#include "forms/engine/valores_impreso.h"
#include "forms/model184/textos_184.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/report/fila.h"
#include "platform/text/cantidad_exacta.h"
#include "platform/text/formato.h"
#include "platform/ui/dialogos.h"
#include "taxpayers/calculo_directa.h"
#include "platform/ui/reloj.h"

namespace {

// The books' epigraph in the file's long column: its digits ("659.4" is 6594).
qlonglong Epigrafe(const QString& epigrafe) {
    // Keeps only the digits and at most nine of them; text without digits gives 0.
    QString cifras;
    for (QChar c : epigrafe.trimmed())
        if (c.isDigit()) cifras.append(c);
    return cifras.left(9).toLongLong();
}

// Wraps an amount so that fijar stores it as money rather than as text.
QVariant Dinero(Importe i) {
    return QVariant::fromValue(i);
}

// Two activities to a row of page 1: the first in block D1, the second in D2.
class BloquesActividad {
public:
    // A modules activity takes key 3 in the first column and 1 in the second, and only its net
    // yield: its income and expense columns stay as FilaInicial184 leaves them.
    void modulos(const ActividadModulos184& a) {
        Fila184& f = siguiente();
        const bool d1 = pendiente_;
        f.fijar(d1 ? "D1_060" : "D2_074", QStringLiteral("3"));
        f.fijar(d1 ? "D1_061" : "D2_075", QStringLiteral("1"));
        f.fijar(d1 ? "D1_062" : "D2_076", Epigrafe(a.epigrafe));
        f.fijar(d1 ? "D1_068" : "D2_205", Dinero(a.neto));
    }
    // The first key is 1 for normal estimation and 2 otherwise; the net yield is income less
    // expenses, e.g. 1000,00 and 400,00 give 600,00, and the column between them is always set to
    // zero.
    void directa(const ActividadDirecta184& a) {
        Fila184& f = siguiente();
        const bool d1 = pendiente_;
        f.fijar(d1 ? "D1_060" : "D2_074",
                EstimacionNormal(a.regimen) ? QStringLiteral("1") : QStringLiteral("2"));
        f.fijar(d1 ? "D1_061" : "D2_075", ClaveTipoActividad184(a.tipo));
        f.fijar(d1 ? "D1_062" : "D2_076", Epigrafe(a.epigrafe));
        f.fijar(d1 ? "D1_063" : "D2_077", Dinero(a.ingresos));
        f.fijar(d1 ? "D1_065" : "D2_079", Dinero(a.gastos));
        f.fijar(d1 ? "D1_067" : "D2_081", Dinero(Importe()));
        f.fijar(d1 ? "D1_068" : "D2_205", Dinero(a.ingresos - a.gastos));
    }
    QList<Fila184> filas;

private:
    // The row the next activity goes into; pendiente_ tells whether it is its block D1.
    Fila184& siguiente() {
        // The flag flips on every call: the first, third and fifth activity open a new row and
        // fill D1, the second and fourth fill D2 of the row already open. Three activities give
        // two rows, the second with D2 unfilled. The same object serves both kinds, so a lone
        // modules activity and the first direct one share a row.
        pendiente_ = !pendiente_;
        if (pendiente_) filas.append(FilaInicial184(1));
        return filas.last();
    }
    bool pendiente_ = false;
};

// Empty parts still add a blank between their neighbours ("A", "", "B" gives "A  B"); only the
// ends are trimmed.
QString Unir(const QStringList& partes) {
    return partes.join(u' ').trimmed();
}

} // namespace

// Case and surrounding blanks are ignored; any other letter, or none, gives a single blank.
QString ClaveTipoActividad184(const QString& tipo) {
    const QString t = tipo.trimmed().toUpper();
    if (t == u"E") return QStringLiteral("1");
    if (t == u"A") return QStringLiteral("2");
    if (t == u"T") return QStringLiteral("4");
    if (t == u"P") return QStringLiteral("5");
    return QStringLiteral(" ");
}

// For each activity, the member's share of income and of expenses is rounded to the cent
// separately, and the difference goes to GastoDificilJustificacion with the activity's coefficient
// and the same resto, which starts at TopeGastosDificilJustificacion(). With 50 %, income 1000,00
// and expenses 300,00 give 500,00 - 150,00 = 350,00.
Importe GastosDificilJustificacion184(Importe porcentaje,
                                      const QList<ActividadDirecta184>& directas) {
    Importe resto = TopeGastosDificilJustificacion();
    Importe suma;
    for (const ActividadDirecta184& a : directas) {
        const auto parte = [&porcentaje](Importe i) {
            return (CantidadExacta(i) * CantidadExacta(porcentaje) / CantidadExacta(100))
                .alCentimo();
        };
        suma += GastoDificilJustificacion(parte(a.ingresos) - parte(a.gastos), a.coeficiente,
                                          resto);
    }
    return suma;
}

// Modules activities come first and direct ones after, which fixes their order in the blocks.
// importeNeto adds the net yield of each modules activity but the gross income of each direct one.
SalidaImportacion184 CalcularImportacion184(const EntradaImportacion184& e) {
    SalidaImportacion184 s;
    BloquesActividad bloques;
    Importe modulos, netoDirecta;
    for (const ActividadModulos184& a : e.modulos) {
        bloques.modulos(a);
        modulos += a.neto;
        s.importeNeto += a.neto;
    }
    for (const ActividadDirecta184& a : e.directas) {
        bloques.directa(a);
        const Importe neto = a.ingresos - a.gastos;
        netoDirecta += neto;
        s.importeNeto += a.ingresos;
    }
    s.rentasI = bloques.filas;

    Importe porcentajes;
    QStringList sinLiquidaciones;
    // One page 3 row per member, in the order they were read; the address is cut to 40 characters
    // before trimming, and the province code is the first two characters of a postcode longer than
    // two.
    for (const SocioImportacion184& socio : e.socios) {
        Fila184 f = FilaInicial184(3);
        f.fijar("Id_170", socio.nif);
        f.fijar("Id_172", socio.nombre);
        f.fijar("Id_173", socio.direccion.left(40).trimmed());
        if (socio.codigoPostal.trimmed().size() > 2) f.fijar("Id_174", socio.codigoPostal.left(2));
        f.fijar("Id_176", QStringLiteral("1"));
        f.fijar("Id_177", QStringLiteral("X"));
        f.fijar("Id_178", qlonglong(366));
        f.fijar("Id_179", Dinero(socio.porcentaje));
        // The member's share of every activity's yield, modules included, rounded once.
        f.fijar("D_185", Dinero((CantidadExacta(socio.porcentaje) *
                                 CantidadExacta(modulos + netoDirecta) / CantidadExacta(100))
                                    .alCentimo()));
        // Recomputed over all direct activities for each member, with the member's own percentage.
        f.fijar("D_210", Dinero(GastosDificilJustificacion184(socio.porcentaje, e.directas)));
        // A member without recorded 130 or 131 returns always gets 0, and also appears in the
        // warnings below.
        f.fijar("K_201", Dinero(socio.hayLiquidaciones ? socio.retenciones : Importe()));
        s.socios.append(f);
        porcentajes += socio.porcentaje;
        if (!socio.hayLiquidaciones)
            sinLiquidaciones.append(Unir({socio.nif.trimmed(), socio.nombre}));
    }

    // Exact comparison: three members at 33,33 sum 99,99 and raise the warning.
    if (porcentajes != Importe::desdeEntero(100))
        s.avisos.append(QStringLiteral("Los porcentajes de participación de los socios suman ") +
                        ImporteConMiles(porcentajes) + QStringLiteral(", no 100,00."));
    // Warnings go in this order: percentages, members without returns, direct farming activities,
    // farming modules activities.
    for (const QString& socio : sinLiquidaciones)
        s.avisos.append(QStringLiteral("El socio ") + socio +
                        QStringLiteral(" no tiene modelos 130 ni 131 grabados: sus retenciones son 0."));
    // A farming activity's card keeps its income and withholdings, never its expenses.
    for (const ActividadDirecta184& a : e.directas)
        if (a.tipo.trimmed().toUpper() == u"A")
            s.avisos.append(QStringLiteral("La actividad agrícola ") +
                            Unir({a.epigrafe.trimmed(), a.descripcion.trimmed()}) +
                            QStringLiteral(" (estimación directa) se importa con sus ingresos, ") +
                            ImporteConMiles(a.ingresos) +
                            QStringLiteral(", y sin gastos: su ficha no los guarda. Escriba sus "
                                           "gastos y corrija el rendimiento neto de la actividad y "
                                           "el de cada socio."));
    // Farming modules activities add no row at all; only their names reach the warnings.
    for (const QString& actividad : e.agrarias)
        s.avisos.append(QStringLiteral("La actividad agrícola ") + actividad +
                        QStringLiteral(" (módulos) no se importa."));
    return s;
}

// Reads rows in Contador order; a missing percentage or amount counts as zero.
EntradaImportacion184 LeerImportacion184(const BaseDatos& db, const QString& codigo) {
    EntradaImportacion184 e;
    db.recorrerConsulta(
        QStringLiteral("SELECT Nif, CodigoPostal, Siglas, Domicilio, Numero, Poblacion, Apellido1, "
                       "Apellido2, Nombre, PorcentajeParticipacion FROM Socios WHERE Codigo = ? "
                       "ORDER BY Contador"),
        {codigo}, [&](const FilaConsulta& f) {
            SocioImportacion184 s;
            s.nif = f.texto(0);
            s.codigoPostal = f.texto(1);
            s.direccion = Unir({f.texto(2), f.texto(3), f.texto(4), f.texto(5)});
            s.nombre = ApellidosYNombre(f.texto(6), f.texto(7), f.texto(8), true);
            s.porcentaje = f.importe(9).value_or(Importe());
            e.socios.append(s);
            return true;
        });
    // One query per member, keyed by "S" and the trimmed NIF.
    for (SocioImportacion184& s : e.socios) {
        db.recorrerConsulta(
            QStringLiteral("SELECT Modelo, Tipo, IndexCampo, ValorNume FROM Liquidaciones WHERE "
                           "Codigo = ? AND Modelo IN ('130E', '131E') AND ValorNume <> 0"),
            {QString(QStringLiteral("S") + s.nif.trimmed())}, [&](const FilaConsulta& f) {
                // Set on any non-zero row of the two models, even when it holds no withholding.
                s.hayLiquidaciones = true;
                const QString modelo = f.texto(0);
                const qint64 casilla = f.entero(2);
                const Importe valor = Informes::ImporteDeValor(f.valor(3));
                // A withholding is box 6 of type 4 in a 130E or box 7 in a 131E; only positive
                // values are added.
                const bool retencion = (modelo == u"130E" && f.texto(1).trimmed() == u"4" && casilla == 6) ||
                                       (modelo == u"131E" && casilla == 7);
                if (retencion && valor > Importe()) s.retenciones += valor;
                return true;
            });
    }
    db.recorrerConsulta(QStringLiteral("SELECT Epigrafe, NetoModulos FROM [Modulos Empresariales] "
                                       "WHERE Codigo = ? ORDER BY Contador"),
                        {codigo}, [&](const FilaConsulta& f) {
                            e.modulos.append({f.texto(0), f.importe(1).value_or(Importe())});
                            return true;
                        });
    db.recorrerConsulta(
        QStringLiteral("SELECT Regimen, TipoActividad, Epigrafe, IngresoTrimestre1, IngresoTrimestre2, "
                       "IngresoTrimestre3, IngresoTrimestre4, GastosTrimestre1, GastosTrimestre2, "
                       "GastosTrimestre3, GastosTrimestre4, AgrariasIngresoTrimestre1, "
                       "AgrariasIngresoTrimestre2, AgrariasIngresoTrimestre3, "
                       "AgrariasIngresoTrimestre4, Descripcion, CoeficienteGastos FROM [Actividades Directas] "
                       "WHERE Codigo = ? ORDER BY Contador"),
        {codigo}, [&](const FilaConsulta& f) {
            ActividadDirecta184 a;
            a.regimen = f.texto(0).trimmed();
            a.tipo = f.texto(1);
            a.epigrafe = f.texto(2);
            a.descripcion = f.texto(15);
            // An activity without a method stated is simplified, as its card and its 130 take it.
            a.coeficiente = CoeficienteGastosAplicable(a.regimen, f.importe(16).value_or(Importe()));
            // The accumulation keeps a farming activity's income in its own columns.
            for (int q = 0; q < 4; ++q) {
                a.ingresos += f.importe(3 + q).value_or(Importe()) +
                              f.importe(11 + q).value_or(Importe());
                a.gastos += f.importe(7 + q).value_or(Importe());
            }
            e.directas.append(a);
            return true;
        });
    db.recorrerConsulta(QStringLiteral("SELECT Epigrafe, Descripcion FROM [Modulos Agrarios] "
                                       "WHERE Codigo = ? ORDER BY Contador"),
                        {codigo}, [&](const FilaConsulta& f) {
                            // Kept only as "epigraph description" text for the warnings.
                            e.agrarias.append(Unir({f.texto(0).trimmed(), f.texto(1).trimmed()}));
                            return true;
                        });
    return e;
}

// Everything runs inside one EnTransaccion: the cover is created, dated today, if missing, then
// gets the member count and importeNeto.
void EscribirImportacion184(BaseDatos& db, const QString& codigo, const SalidaImportacion184& s) {
    EnTransaccion(Espacio(), [&] {
        GuardarCaratulaSiFalta184(db, codigo, Hoy());
        db.execute(QStringLiteral("UPDATE [Caratula184] SET NumTotalReg = ?, ImporteNeto = ? "
                                  "WHERE Codigo = ?"),
                   {qlonglong(s.socios.size()), Dinero(s.importeNeto), codigo});
        // Pages 1 to 3 are all emptied for the code, and only pages 1 and 3 are refilled, so page
        // 2 ends up with no rows.
        for (int hoja = 1; hoja < kHojas184; ++hoja)
            db.execute(QStringLiteral("DELETE FROM [") + Tabla184(hoja) +
                           QStringLiteral("] WHERE Codigo = ?"),
                       {codigo});
        for (int hoja : {1, 3}) {
            const QStringList columnas = Columnas184(hoja);
            InsercionFilas insercion =
                db.prepararInsercion(Tabla184(hoja), QStringList{QStringLiteral("Codigo")} + columnas);
            for (const Fila184& f : hoja == 1 ? s.rentasI : s.socios) {
                insercion.ponerTexto(0, codigo);
                for (int i = 0; i < columnas.size(); ++i) insercion.ponerValor(i + 1, f.valor(columnas[i]));
                insercion.insertar();
            }
        }
    });
}

// A step that does not finish gives Abandonada and no message; otherwise a message appears only
// when there are no members or when there are warnings.
ResultadoImportacion184 Importar184(BaseDatos& db, const QString& codigo) {
    ResultadoImportacion184 r;
    const bool terminada = PasoConReintento(
        QStringLiteral("Importar"), QStringLiteral("Importar 184"), QStringLiteral("Socios"),
        [](long) { return false; },
        [&] {
            const EntradaImportacion184 entrada = LeerImportacion184(db, codigo);
            // Without members nothing is computed or written, so the rows already stored stay as
            // they were.
            if (entrada.socios.isEmpty()) {
                r.fin = FinImportacion184::SinSocios;
                return;
            }
            const SalidaImportacion184 salida = CalcularImportacion184(entrada);
            EscribirImportacion184(db, codigo, salida);
            r.fin = FinImportacion184::Hecha;
            r.avisos = salida.avisos;
        });
    if (!terminada) {
        r.fin = FinImportacion184::Abandonada;
        return r;
    }
    if (r.fin == FinImportacion184::SinSocios) {
        Dialogos::Mensaje(QStringLiteral("No existen Socios para realizar la importación al modelo 184"),
                          Dialogos::Icono::Informacion, QStringLiteral("Importación"));
    } else if (!r.avisos.isEmpty()) {
        Dialogos::Mensaje(QStringLiteral("La importación ha terminado. Revise:\n\n") +
                              r.avisos.join(u'\n'),
                          Dialogos::Icono::Informacion, QStringLiteral("Importación"));
    }
    return r;
}

// Returns true only when the user answers yes and the import is written; declining, no members or
// an abandoned step give false.
bool ImportarConPregunta184(BaseDatos& db, const QString& codigo) {
    if (Dialogos::Mensaje(QStringLiteral("Con la importación se inicializarán todos los campos. ¿Continuar?"),
                          Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
                          QStringLiteral("Importar Datos")) != Dialogos::Respuesta::Si)
        return false;
    return Importar184(db, codigo).fin == FinImportacion184::Hecha;
}
