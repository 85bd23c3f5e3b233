#include "entries/acumulacion.h"

#include "core/bases_datos.h"
#include "platform/db/constantes_dao.h"
#include "platform/report/fila.h"
#include "platform/text/cantidad_exacta.h"
#include "platform/text/formato.h"
#include "taxpayers/calculo_agrario.h"
#include "taxpayers/calculo_directa.h"
#include "taxpayers/calculo_iva.h"

#include <QDate>
#include <QHash>

namespace {

// Stored codes compare as the engine compares text: trimmed, whatever the case.
bool EsCodigo(const QString& v, QStringView codigo) {
    return v.trimmed().compare(codigo, Qt::CaseInsensitive) == 0;
}
bool EsCodigo(const QVariant& v, QStringView codigo) {
    return EsCodigo(v.toString(), codigo);
}

std::optional<int> MesDe(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    const QDate d = v.toDate();
    return d.isValid() ? std::optional<int>(d.month()) : std::nullopt;
}

// A column of an entry read where it lies: the stored money straight, any other form by the
// reports' reading of a value, Null as nothing.
Importe ImporteDe(const FilaConsulta& f, int columna) {
    if (const std::optional<Importe> i = f.importe(columna))
        return *i;
    return f.nula(columna) ? Importe() : Informes::ImporteDeValor(f.valor(columna));
}
std::optional<int> MesDe(const FilaConsulta& f, int columna) {
    return f.nula(columna) ? std::nullopt : MesDe(f.valor(columna));
}

// The part of a percentage of an amount, exact and rounded once to the cent.
Importe PorcentajeAcu(Importe base, Importe porcentaje) {
    return (CantidadExacta(base) * CantidadExacta(porcentaje) / CantidadExacta(100)).alCentimo();
}

// The totals of one client or supplier, in the order they are written back.
enum ColumnaCliPro : int {
    kCompras = 0,    // VolumenCompras, 1T..4T at 1..4
    kVentas = 5,     // VolumenVentas, 1T..4T
    kArrIngresos = 10,
    kArrGastos = 15,
    kArrAlquiler = 20,
    kArrRetencion = 21,
    kMetalico = 22,
    kColumnasCliPro = 23,
};
const char* const kNombresCliPro[kColumnasCliPro] = {
    "VolumenCompras",      "VolumenCompras1T",    "VolumenCompras2T",    "VolumenCompras3T",
    "VolumenCompras4T",    "VolumenVentas",       "VolumenVentas1T",     "VolumenVentas2T",
    "VolumenVentas3T",     "VolumenVentas4T",     "ArrendadoIngresos",   "ArrendadoIngresos1T",
    "ArrendadoIngresos2T", "ArrendadoIngresos3T", "ArrendadoIngresos4T", "ArrendadoGastos",
    "ArrendadoGastos1T",   "ArrendadoGastos2T",   "ArrendadoGastos3T",   "ArrendadoGastos4T",
    "ArrendadoAlquiler",   "ArrendadoRetencion",  "ImporteMetalico"};

struct HuecoCliPro {
    std::array<Importe, kColumnasCliPro> total{};
    void sumar(int columna, int trimestre, Importe importe) {
        total[columna] += importe;
        total[columna + 1 + trimestre] += importe;
    }
};

// The columns read of every entry, by position.
enum ColumnaMov : int {
    mTipoActividad,
    mNumeroActividad,
    mClaseMov,
    mTipoIG,
    mC3471,
    mNif,
    mContadorCliPro,
    mImporteFactura,
    mRetencion,
    mFechaFactura,
    mMetalico,
    mBase1,
    mFecha = mBase1 + 3,
    mRegimenIva,
    mIrpf1,
    mIvaDeducible1 = mIrpf1 + 3,
    mCuotaIva1 = mIvaDeducible1 + 3,
    mCuotaEquiv1 = mCuotaIva1 + 3,
};
const QString kSelectMov = QStringLiteral(
    "SELECT TipoActividad, NumeroActividad, ClaseMov, TipoIG, C3471, NifClienteProveedor, "
    "ContadorClienteProveedor, ImporteFactura, Retencion, FechaFactura, Metalico, BaseImponible1, "
    "BaseImponible2, BaseImponible3, Fecha, RegimenIva, IRPF1, IRPF2, IRPF3, IvaDeducible1, "
    "IvaDeducible2, IvaDeducible3, CuotaIva1, CuotaIva2, CuotaIva3, CuotaEquivalencia1, "
    "CuotaEquivalencia2, CuotaEquivalencia3 FROM Movimientos WHERE Codigo = ?");

class Acumulador {
public:
    Acumulador(BaseDatos& db, const PeticionAcumulacion& p) : db_(db), p_(p) {}

    void escribir(const QString& sql, const QVariantList& parametros) {
        if (p_.antesDeEscribir)
            p_.antesDeEscribir();
        db_.execute(sql, parametros);
    }

    QList<qint64> adquisicionesSinPareja() const {
        QList<qint64> lista;
        db_.recorrerFilas(QStringLiteral("SELECT Contador FROM Movimientos WHERE Codigo = ? AND "
                                         "TipoActividad = ? AND NumeroActividad = ? AND TipoIG = 'G' "
                                         "AND (ClaseMov = 'B' OR ClaseMov = 'C') AND "
                                         "NumAdqIntracomunitaria = 0 ORDER BY Contador"),
                          {p_.codigo, p_.tipoActividad, p_.numeroActividad},
                          [&](const QVector<QVariant>& f) {
                              lista.append(f[0].toLongLong());
                              return true;
                          });
        return lista;
    }

    QList<ActividadIvaElegible> actividadesIva() const {
        QList<ActividadIvaElegible> lista;
        db_.recorrerFilas(QStringLiteral("SELECT Contador, Epigrafe, Descripcion FROM Iva WHERE "
                                         "Codigo = ? ORDER BY Contador"),
                          {p_.codigo}, [&](const QVector<QVariant>& f) {
                              lista.append({f[0].toLongLong(), f[1].toString(), f[2].toString()});
                              return true;
                          });
        return lista;
    }

    // Each counterpart is a copy of its acquisition as an income outside income tax that points
    // back to it; the acquisition is marked in the same transaction, so it is never copied twice.
    void contrapartidas(const QList<qint64>& adquisiciones) {
        if (adquisiciones.isEmpty())
            return;
        QStringList destino, origen;
        for (const DefinicionCampo& c :
             db_.camposConsulta(QStringLiteral("SELECT * FROM Movimientos WHERE Contador = 0"))) {
            const QString n = c.nombre;
            if (n.compare(u"Contador", Qt::CaseInsensitive) == 0)
                continue;
            destino.append(QLatin1Char('[') + n + QLatin1Char(']'));
            if (n.compare(u"TipoIG", Qt::CaseInsensitive) == 0)
                origen.append(QStringLiteral("'I'"));
            else if (n.compare(u"IRPF1", Qt::CaseInsensitive) == 0 ||
                     n.compare(u"IRPF2", Qt::CaseInsensitive) == 0 ||
                     n.compare(u"IRPF3", Qt::CaseInsensitive) == 0)
                origen.append(QStringLiteral("'No'"));
            else if (n.compare(u"NumAdqIntracomunitaria", Qt::CaseInsensitive) == 0)
                origen.append(QStringLiteral("Contador"));
            else
                origen.append(QLatin1Char('[') + n + QLatin1Char(']'));
        }
        const QString copia = QStringLiteral("INSERT INTO Movimientos (") + destino.join(u", ") +
                              QStringLiteral(") SELECT ") + origen.join(u", ") +
                              QStringLiteral(" FROM Movimientos WHERE Codigo = ? AND Contador = ?");
        for (const qint64 a : adquisiciones) {
            escribir(copia, {p_.codigo, a});
            escribir(QStringLiteral("UPDATE Movimientos SET NumAdqIntracomunitaria = 1 WHERE "
                                    "Codigo = ? AND Contador = ?"),
                     {p_.codigo, a});
        }
    }

    // The counter of the first client or supplier of each NIF, as the look-up by NIF finds it.
    void leerNifs() {
        db_.recorrerFilas(QStringLiteral("SELECT Nif, Contador FROM ClientesProveedores WHERE "
                                         "Codigo = ? ORDER BY Contador"),
                          {p_.codigo}, [&](const QVector<QVariant>& f) {
                              const QString nif = f[0].toString().trimmed().toUpper();
                              if (!nifs_.contains(nif))
                                  nifs_.insert(nif, f[1].toLongLong());
                              return true;
                          });
    }

    // One walk over all the taxpayer's entries feeds the three kinds of totals. The totals are
    // sums, so the entries are taken as they lie, unsorted, and each column is read only when a
    // total needs it.
    void recorrer() {
        db_.recorrerConsulta(kSelectMov, {p_.codigo}, [&](const FilaConsulta& f) {
            const QString clase = f.texto(mClaseMov);
            const bool deLaActividad = f.entero(mNumeroActividad) == p_.numeroActividad &&
                                       EsCodigo(f.texto(mTipoActividad), p_.tipoActividad);
            if (ProvisionOSuplido(clase)) {
                if (deLaActividad)
                    soportada(f, clase);
                return true;
            }
            cliPro(f, clase);
            if (deLaActividad) {
                actividad(f, clase);
                soportada(f, clase);
            }
            return true;
        });
    }

    // Each of the taxpayer's rows gets its totals, or its cleared columns at 0 when no entry
    // counted for it: one pass over the rows through a recordset, not a statement per row.
    void escribirCliPro() {
        QStringList columnas;
        for (const char* n : kNombresCliPro)
            columnas << QString::fromLatin1(n);
        Recordset rs = db_.openRecordset(QStringLiteral("SELECT Contador, ") + columnas.join(u", ") +
                                             QStringLiteral(" FROM ClientesProveedores WHERE Codigo = ?"),
                                         {p_.codigo}, TipoRecordset::Dynaset);
        const HuecoCliPro vacio;
        while (!rs.eof()) {
            const auto it = huecos_.constFind(rs.value(0).toLongLong());
            const HuecoCliPro& h = it == huecos_.cend() ? vacio : it.value();
            if (p_.antesDeEscribir)
                p_.antesDeEscribir();
            rs.edit();
            for (int i = 0; i < kColumnasCliPro; ++i)
                // Rent and its withholding are not cleared: a row without entries keeps them.
                if (it != huecos_.cend() || (i != kArrAlquiler && i != kArrRetencion))
                    rs.setValue(i + 1, QVariant::fromValue(h.total[i]));
            rs.update();
            rs.moveNext();
        }
        rs.close();
    }

    void escribirActividad() {
        if (p_.tipoActividad == u"D")
            escribirDirecta();
        else if (p_.tipoActividad == u"A")
            escribirAgraria();
    }

    void escribirIva(const std::optional<qint64>& elegida) {
        const QString sql = QStringLiteral("SELECT Contador, TipoActividad, Regimen, IndiceAgricola, "
                                           "PorcentajeTrimestre, CuotaDerivada FROM Iva WHERE Codigo = ?") +
                            (elegida ? QStringLiteral(" AND Contador = ?") : QString()) +
                            QStringLiteral(" ORDER BY Contador");
        QVariantList par{p_.codigo};
        if (elegida)
            par.append(*elegida);
        std::optional<QVector<QVariant>> fila;
        db_.recorrerFilas(sql, par, [&](const QVector<QVariant>& f) {
            fila = f;
            return false;
        });
        if (!fila)
            return;
        QString sets = QStringLiteral("CuotaSoportada = ?, CuotaSoportada1Agr = ?, CuotaSoportada2Agr = ?");
        QVariantList v{QVariant::fromValue(soportada_[0] + soportada_[1]),
                       QVariant::fromValue(soportada_[0]), QVariant::fromValue(soportada_[1])};
        if (EsCodigo((*fila)[1], u"A") && EsCodigo((*fila)[2], u"S")) {
            const CantidadExacta indice =
                CantidadExacta::desdeDouble((*fila)[3].toDouble()).value_or(CantidadExacta());
            const Importe porcentaje = Informes::ImporteDeValor((*fila)[4]);
            std::array<Importe, 4> cuotas{};
            for (int n = 0; n < 3; ++n) {
                // The card's quarter: its accrued quota and instalment.
                const CuotasTrimestreAgrario q =
                    CalcularTrimestreAgrario(totales_.ingresos[n], indice, porcentaje);
                cuotas[n] = q.cuota;
                sets += QStringLiteral(", CuotaDevengada%1 = ?").arg(n + 1);
                v << QVariant::fromValue(q.devengada);
            }
            // The fourth is the card's: what the year's regularisation leaves.
            cuotas[3] = CuotaCuartoTrimestreAgraria(Informes::ImporteDeValor((*fila)[5]), cuotas[0],
                                                    cuotas[1], cuotas[2]);
            for (int n = 0; n < 4; ++n) {
                sets += QStringLiteral(", IngresosTrimestre%1 = ?, CuotaTrimestre%1 = ?").arg(n + 1);
                v << QVariant::fromValue(totales_.ingresos[n]) << QVariant::fromValue(cuotas[n]);
            }
            sets += QStringLiteral(", VolumenIngresos1Agr = ?, VolumenIngresos2Agr = ?");
            v << QVariant::fromValue(totales_.ingresosPeriodo[0])
              << QVariant::fromValue(totales_.ingresosPeriodo[1]);
        }
        v << p_.codigo << (*fila)[0].toLongLong();
        escribir(QStringLiteral("UPDATE Iva SET ") + sets +
                     QStringLiteral(" WHERE Codigo = ? AND Contador = ?"),
                 v);
    }

    const TotalesActividad& totales() const { return totales_; }

private:
    void cliPro(const FilaConsulta& f, const QString& clase) {
        if (!EsCodigo(f.texto(mC3471), u"Sí") || !Operacion347(clase) ||
            RetenidaFuera347(clase, ImporteDe(f, mRetencion)))
            return;
        const qint64 contador = ContadorParte347(f.texto(mNif), f.entero(mContadorCliPro), nifs_);
        // A counterpart not identified is never written: it needs no slot.
        if (contador <= 0)
            return;
        HuecoCliPro& h = huecos_[contador];
        const Importe importe = ImporteDe(f, mImporteFactura) + ImporteDe(f, mRetencion);
        const int t = TrimestreDe(MesDe(f, mFechaFactura));
        const bool alquiler = EsCodigo(clase, u"A");
        if (EsCodigo(f.texto(mTipoIG), u"I")) {
            const QString metalico = f.texto(mMetalico).trimmed();
            if (!metalico.isEmpty() && metalico != u"No")
                h.total[kMetalico] += importe;
            h.sumar(alquiler ? kArrIngresos : kVentas, t, importe);
        } else if (alquiler) {
            h.total[kArrAlquiler] +=
                ImporteDe(f, mBase1) + ImporteDe(f, mBase1 + 1) + ImporteDe(f, mBase1 + 2);
            h.sumar(kArrGastos, t, importe);
            h.total[kArrRetencion] += ImporteDe(f, mRetencion);
        } else {
            h.sumar(kCompras, t, importe);
        }
    }

    void actividad(const FilaConsulta& f, const QString& clase) {
        AsientoRenta a;
        for (int i = 0; i < 3; ++i)
            a.irpf[i] = EsCodigo(f.texto(mIrpf1 + i), u"Sí");
        a.claseMov = clase;
        a.tipoIG = f.texto(mTipoIG);
        a.regimenIva = f.texto(mRegimenIva);
        a.deducible1 = f.texto(mIvaDeducible1);
        for (int i = 0; i < 3; ++i) {
            a.bases[i] = ImporteDe(f, mBase1 + i);
            a.deducibles[i] = f.texto(mIvaDeducible1 + i);
            a.cuotas[i] = ImporteDe(f, mCuotaIva1 + i) + ImporteDe(f, mCuotaEquiv1 + i);
        }
        a.importeFactura = ImporteDe(f, mImporteFactura);
        a.retencion = ImporteDe(f, mRetencion);
        if (const std::optional<ApunteRenta> apunte = RentaDeAsiento(a))
            totales_.sumar(MesDe(f, mFecha), *apunte);
    }

    void soportada(const FilaConsulta& f, const QString& claseMov) {
        if (!EsCodigo(f.texto(mTipoIG), u"G") || !EsCodigo(f.texto(mRegimenIva), u"S"))
            return;
        const QString clase = claseMov.trimmed().toUpper();
        static const QStringList kClases{QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("A"),
                                         QStringLiteral("+"), QStringLiteral("F")};
        if (!kClases.contains(clase))
            return;
        const std::optional<int> mes = MesDe(f, mFecha);
        const int periodo = mes && *mes <= 8 ? 0 : 1;
        for (int m = 0; m < 3; ++m)
            if (EsCodigo(f.texto(mIvaDeducible1 + m), u"Sí"))
                soportada_[periodo] += ImporteDe(f, mCuotaIva1 + m) + ImporteDe(f, mCuotaEquiv1 + m);
    }

    void escribirDirecta() {
        std::optional<QVector<QVariant>> fila;
        db_.recorrerFilas(QStringLiteral("SELECT TipoActividad, CoeficienteGastos, CodigoPostal, Regimen "
                                         "FROM [Actividades Directas] WHERE Codigo = ? AND Contador = ?"),
                          {p_.codigo, p_.numeroActividad}, [&](const QVector<QVariant>& f) {
                              fila = f;
                              return false;
                          });
        if (!fila)
            return;
        const bool agraria = EsCodigo((*fila)[0], u"A");
        const auto q = CalcularDirecta(
            totales_,
            CoeficienteGastosAplicable((*fila)[3].toString(), Informes::ImporteDeValor((*fila)[1])),
            (*fila)[2].toString());
        QStringList sets;
        QVariantList v;
        auto poner = [&](const QString& columna, Importe valor) {
            sets.append(columna + QStringLiteral(" = ?"));
            v.append(QVariant::fromValue(valor));
        };
        // The inputs the card shows, and its figures by the card's own computation: the card
        // opened after the accumulation shows what was stored.
        QStringList c;
        for (int i = 0; i < kCamposDirecta; ++i)
            c.append(QString());
        const Importe z;
        c[kDirCoeficiente] = ImporteConMiles(
            CoeficienteGastosAplicable((*fila)[3].toString(), Informes::ImporteDeValor((*fila)[1])));
        c[kDirCodigoPostal] = (*fila)[2].toString();
        for (int n = 0; n < 4; ++n) {
            c[kDirIngreso1 + n] = ImporteConMiles(agraria ? z : q[n].ingresos);
            c[kDirGastos1 + n] = ImporteConMiles(agraria ? z : q[n].gastos);
            c[kDirRetencion1 + n] = ImporteConMiles(agraria ? z : q[n].retenciones);
            c[kDirAgrIngreso1 + n] = ImporteConMiles(agraria ? totales_.ingresos[n] : z);
            c[kDirAgrRetencion1 + n] = ImporteConMiles(agraria ? totales_.retenciones[n] : z);
        }
        const QStringList cifras = CifrasDirecta(c);
        const auto cifra = [&cifras](int n) { return LeerImporte(cifras[n].trimmed()).value_or(Importe()); };
        for (int n = 0; n < 4; ++n) {
            const QString d = QString::number(n + 1);
            poner(QStringLiteral("IngresoTrimestre") + d, cifra(kDirIngreso1 + n));
            poner(QStringLiteral("GastosTrimestre") + d, cifra(kDirGastos1 + n));
            poner(QStringLiteral("RetencionTrimestre") + d, cifra(kDirRetencion1 + n));
            poner(QStringLiteral("ImpCoefGasTrim") + d, cifra(kDirDificil1 + n));
            poner(QStringLiteral("DifereEmpreTrim") + d, cifra(kDirDiferencia1 + n));
            poner(QStringLiteral("ImporteTrimestre") + d, cifra(kDirImporte1 + n));
            poner(QStringLiteral("CuotaTrimestre") + d, cifra(kDirCuota1 + n));
            poner(QStringLiteral("AgrariasIngresoTrimestre") + d, cifra(kDirAgrIngreso1 + n));
            poner(QStringLiteral("AgrariasImporteTrimestre") + d, cifra(kDirAgrImporte1 + n));
            poner(QStringLiteral("AgrariasRetencionTrimestre") + d, cifra(kDirAgrRetencion1 + n));
            poner(QStringLiteral("AgrariasCuotaTrimestre") + d, cifra(kDirAgrCuota1 + n));
        }
        v << p_.codigo << p_.numeroActividad;
        escribir(QStringLiteral("UPDATE [Actividades Directas] SET ") + sets.join(u", ") +
                     QStringLiteral(" WHERE Codigo = ? AND Contador = ?"),
                 v);
    }

    void escribirAgraria() {
        std::optional<QString> jovenes;
        db_.recorrerFilas(QStringLiteral("SELECT IndiceJovenes FROM [Modulos Agrarios] WHERE "
                                         "Codigo = ? AND Contador = ?"),
                          {p_.codigo, p_.numeroActividad}, [&](const QVector<QVariant>& f) {
                              jovenes = f[0].toString();
                              return false;
                          });
        if (!jovenes)
            return;
        const bool joven = jovenes->trimmed() == u"Sí";
        QStringList sets;
        QVariantList v;
        for (int n = 0; n < 4; ++n) {
            const CuotaAgraria a =
                CalcularCuotaAgraria(totales_.ingresos[n], totales_.retenciones[n], joven);
            const QString d = QString::number(n + 1);
            for (const char* c : {"IngresosTrimestre", "RetencionTrimestre", "Tipo2Trimestre",
                                  "Reduccion", "ReduccionJoven", "CuotaTrimestre"})
                sets.append(QString::fromLatin1(c) + d + QStringLiteral(" = ?"));
            v << QVariant::fromValue(totales_.ingresos[n]) << QVariant::fromValue(totales_.retenciones[n])
              << QVariant::fromValue(a.tipo2) << QVariant::fromValue(a.reduccion)
              << QVariant::fromValue(a.reduccionJoven) << QVariant::fromValue(a.cuota);
        }
        v << p_.codigo << p_.numeroActividad;
        escribir(QStringLiteral("UPDATE [Modulos Agrarios] SET ") + sets.join(u", ") +
                     QStringLiteral(" WHERE Codigo = ? AND Contador = ?"),
                 v);
    }

    BaseDatos& db_;
    const PeticionAcumulacion& p_;
    QHash<QString, qint64> nifs_;
    QHash<qint64, HuecoCliPro> huecos_;
    TotalesActividad totales_;
    std::array<Importe, 2> soportada_{};
};

} // namespace

qint64 ContadorParte347(const QString& nif, qint64 contadorCliPro,
                        const QHash<QString, qint64>& primeroDeNif) {
    const QString clave = nif.trimmed().toUpper();
    if (clave.isEmpty()) return 0;
    return contadorCliPro != 0 ? contadorCliPro : primeroDeNif.value(clave, 0);
}

std::array<TrimestreDirecta, 4> CalcularDirecta(const TotalesActividad& t, Importe coeficienteGastos,
                                                const QString& codigoPostal) {
    const QString provincia = QString(codigoPostal.trimmed() + QStringLiteral("00000")).left(2);
    // Ceuta and Melilla pay the reduced rate.
    const Importe veinte = Importe::desdeEntero(20);
    const Importe tipo = provincia == u"51" || provincia == u"52" ? TantoCeutaMelilla(veinte) : veinte;
    const RendimientoActividad rendimiento = CalcularRendimiento(t, coeficienteGastos);
    std::array<TrimestreDirecta, 4> r{};
    for (int n = 0; n < 4; ++n) {
        TrimestreDirecta& q = r[n];
        q.ingresos = rendimiento.ingresos[n];
        q.gastos = rendimiento.gastos[n];
        q.retenciones = rendimiento.retenciones[n];
        q.coeficiente = rendimiento.dificil[n];
        q.diferencia = rendimiento.neto[n];
        q.importe = std::max(PorcentajeAcu(q.diferencia, tipo), Importe());
        q.cuota = q.importe - q.retenciones;
    }
    return r;
}

Importe CuotaIvaAgraria(Importe ingresos, double indiceAgricola, Importe porcentajeTrimestre) {
    const CantidadExacta indice = CantidadExacta::desdeDouble(indiceAgricola).value_or(CantidadExacta());
    return CalcularTrimestreAgrario(ingresos, indice, porcentajeTrimestre).cuota;
}

TotalesActividad AcumularMovimientos(BaseDatos& db, const PeticionAcumulacion& peticion) {
    Acumulador a(db, peticion);
    // The questions come before anything is written, so no answer is awaited inside the
    // transaction.
    QList<qint64> adquisiciones;
    if (peticion.adquisicionGrabada) {
        adquisiciones = a.adquisicionesSinPareja();
        if (!adquisiciones.isEmpty() &&
            !(peticion.generarContrapartidas && peticion.generarContrapartidas()))
            adquisiciones.clear();
    }
    std::optional<qint64> iva;
    const QList<ActividadIvaElegible> actividades = a.actividadesIva();
    if (actividades.size() >= 2 && peticion.elegirIva)
        iva = peticion.elegirIva(actividades);

    EnTransaccion(Espacio(), [&] {
        a.contrapartidas(adquisiciones);
        a.leerNifs();
        a.recorrer();
        a.escribirCliPro();
        a.escribirActividad();
        a.escribirIva(iva);
    });
    return a.totales();
}

namespace {
bool SobreUmbral347(Importe suma) {
    return (suma < Importe() ? Importe() - suma : suma) > kUmbral347;
}
} // namespace

bool VentasDeclaradas347(Importe ventas, Importe arrendadoIngresos, Importe inmuebles) {
    return SobreUmbral347(ventas + arrendadoIngresos + inmuebles);
}

bool ComprasDeclaradas347(Importe compras, Importe arrendadoGastos) {
    return SobreUmbral347(compras + arrendadoGastos);
}

QString CondicionCompras347() {
    return QStringLiteral("Abs(Nz(VolumenCompras, 0) + Nz(ArrendadoGastos, 0)) > ?");
}

QString CondicionVentas347() {
    return QStringLiteral("Abs(Nz(VolumenVentas, 0) + Nz(ArrendadoIngresos, 0) + "
                          "Nz(ImporteInmueble, 0)) > ?");
}
