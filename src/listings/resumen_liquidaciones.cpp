#include "listings/resumen_liquidaciones.h"

#include "core/bases_datos.h"
#include "core/contribuyente_actual.h"
#include "core/rutinas_tablas.h"
#include "platform/db/constantes_dao.h"
#include "platform/db/recordset.h"
#include "platform/report/fila.h"
#include "platform/text/formato.h"

// Named apart: the files of this folder are compiled together.
namespace datos_resumen {

// In the order the page prints them, each tax under its heading.
constexpr ModeloResumen kModelos[] = {
    {"110", "Modelo 111", " I R P F", 1, 25, false}, {"115", "Modelo 115", " I R P F", 1, 6, false},
    {"130", "Modelo 130", " I R P F", 1, 15, true},  {"131", "Modelo 131", " I R P F", 1, 12, true},
    {"303", "Modelo 303", " I V A", 4, 34, false},   {"420", "Modelo 420", " I G I C", 1, 20, false},
    {"421", "Modelo 421", " I G I C", 1, 17, false},
};

QString Mes(int mes) {
    return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
}

ValorTrimestre DeImporte(Importe importe) {
    ValorTrimestre v;
    v.estado =
        importe.esCero() ? ValorTrimestre::Estado::SinActividad : ValorTrimestre::Estado::Importe;
    v.importe = importe;
    return v;
}

// Every period of the model whose stored form has the result box, with its amount.
QHash<QString, Importe> ResultadosGuardados(const QString& clave, const ModeloResumen& m) {
    QHash<QString, Importe> resultados;
    DbDatos.recorrerFilas(
        QStringLiteral("SELECT Tipo, ValorNume FROM [Liquidaciones] WHERE Codigo = ? AND "
                       "Modelo = ? AND Hoja = ? AND IndexCampo = ?"),
        {clave, QString(QString::fromLatin1(m.modelo) + u'E'), m.hoja, m.casilla},
        [&](const QVector<QVariant>& fila) {
            resultados.insert(fila[0].toString(), Informes::ImporteDeValor(fila[1]));
            return true;
        });
    return resultados;
}

ValoresTrimestres ValorLiquidacion(const QString& clave, const ModeloResumen& m) {
    return ValoresDePeriodos(ResultadosGuardados(clave, m));
}

QList<SocioResumen> ListarSociosLiquidacion(const QString& codigo, const ModeloResumen& m) {
    QList<SocioResumen> socios;
    Recordset rs = DbDatos.openRecordset(
        QStringLiteral("SELECT Nif, Apellido1, Apellido2, Nombre FROM [Socios] WHERE Codigo = ? "
                       "ORDER BY Contador"),
        {codigo}, TipoRecordset::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        socios.append({rs.value(0).toString(), NombreCompleto(rs), {}});
    for (SocioResumen& s : socios)
        s.valores = ValorLiquidacion(u'S' + s.nif, m);
    return socios;
}

bool ExisteLiquidacion(const QString& codigo, const QString& modelo) {
    // The model 184 window keeps the return in tables of its own, by the bare code; its cover is
    // stored with the first save of the return (or its import), never by opening the window.
    if (modelo == u"184") {
        const QString caratula = TablasDeclaracion184().constFirst();
        return ExisteTabla(DbDatos, caratula) &&
               DbDatos.contarFilas(u"SELECT Codigo FROM [" + caratula + u"] WHERE Codigo = ?",
                                   {codigo}) > 0;
    }
    const QString clave = ClaveImpresosContribuyente(codigo);
    return DbDatos.contarFilas(QStringLiteral("SELECT Codigo FROM [Liquidaciones] WHERE "
                                              "Codigo = ? AND Modelo = ?"),
                               {clave, QString(modelo + u'E')}) > 0;
}

} // namespace datos_resumen

const QString kNotaMesFalta = QStringLiteral(
    "* Suma de las liquidaciones mensuales grabadas: falta la de algún mes del trimestre.");

std::span<const ModeloResumen> ModelosResumen() {
    return datos_resumen::kModelos;
}

QStringList DeclaracionesInformativas() {
    return {QStringLiteral("180"), QStringLiteral("184"), QStringLiteral("190"),
            QStringLiteral("390"), QStringLiteral("347"), QStringLiteral("425")};
}

QString ValorTrimestre::texto() const {
    QString t;
    switch (estado) {
    case Estado::NoRealizado:
        return QStringLiteral("No realizado");
    case Estado::SinActividad:
        t = QStringLiteral("Sin actividad");
        break;
    case Estado::Importe:
        t = suma ? importe.texto().replace(u'.', u',') : ImporteConMiles(importe);
        break;
    }
    return faltaMes ? t + QStringLiteral(" *") : t;
}

ValoresTrimestres ValoresDePeriodos(const QHash<QString, Importe>& resultados) {
    ValoresTrimestres valores;
    for (int q = 1; q <= 4; ++q) {
        ValorTrimestre& v = valores[q - 1];
        if (const auto trimestre = resultados.constFind(QString::number(q));
            trimestre != resultados.constEnd()) {
            v = datos_resumen::DeImporte(*trimestre);
            continue;
        }
        // A monthly filer keeps no quarter: its months add up to it.
        Importe suma;
        int guardados = 0;
        for (int mes = 3 * q - 2; mes <= 3 * q; ++mes) {
            if (const auto m = resultados.constFind(datos_resumen::Mes(mes));
                m != resultados.constEnd()) {
                suma += *m;
                ++guardados;
            }
        }
        if (guardados == 0) continue;
        v = datos_resumen::DeImporte(suma);
        v.faltaMes = guardados < 3;
    }
    return valores;
}

ValoresTrimestres TotalesSocios(const QList<ValoresTrimestres>& socios) {
    ValoresTrimestres totales;
    for (int q = 0; q < 4; ++q) {
        Importe suma;
        bool conImporte = false;
        bool faltaMes = false;
        bool todosSinActividad = !socios.isEmpty();
        for (const ValoresTrimestres& s : socios) {
            const ValorTrimestre& v = s[q];
            if (v.estado == ValorTrimestre::Estado::Importe) {
                suma += v.importe;
                conImporte = true;
            }
            if (v.estado != ValorTrimestre::Estado::NoRealizado) faltaMes |= v.faltaMes;
            todosSinActividad &= v.estado == ValorTrimestre::Estado::SinActividad;
        }
        ValorTrimestre& t = totales[q];
        if (conImporte) {
            t.estado = ValorTrimestre::Estado::Importe;
            t.importe = suma;
            t.suma = true;
            t.faltaMes = faltaMes;
        } else if (todosSinActividad) {
            t.estado = ValorTrimestre::Estado::SinActividad;
            t.faltaMes = faltaMes;
        }
    }
    return totales;
}

const FilaResumen* ResumenLiquidaciones::filaDetalle() const {
    const FilaResumen* ultima = nullptr;
    for (const FilaResumen& f : filas)
        if (f.detalle) ultima = &f;
    return ultima;
}

bool ResumenLiquidaciones::faltanMeses() const {
    const auto marcado = [](const ValoresTrimestres& valores) {
        for (const ValorTrimestre& v : valores)
            if (v.faltaMes) return true;
        return false;
    };
    for (const FilaResumen& f : filas) {
        if (marcado(f.valores)) return true;
        const FilaResumen* detalle = filaDetalle();
        if (&f == detalle)
            for (const SocioResumen& s : f.socios)
                if (marcado(s.valores)) return true;
    }
    return false;
}

std::optional<ResumenLiquidaciones> LeerResumenLiquidaciones(const QString& codigo) {
    Recordset rs = DbGeneral.openRecordset(
        QStringLiteral("SELECT Nif, Apellido1, Apellido2, Nombre, SociedadCivil FROM "
                       "[Contribuyentes] WHERE Codigo = ?"),
        {codigo}, TipoRecordset::Snapshot);
    if (rs.eof()) return std::nullopt;
    ResumenLiquidaciones r;
    r.codigo = codigo;
    r.nif = rs.value(QStringLiteral("Nif")).toString();
    r.nombre = NombreCompleto(rs);
    // Only a taxpayer marked as a civil partnership files through its partners.
    const bool sociedad = rs.value(QStringLiteral("SociedadCivil")).toString() == u"Sí";

    const QString clave = ClaveImpresosContribuyente(codigo);
    for (const ModeloResumen& m : datos_resumen::kModelos) {
        FilaResumen f;
        f.modelo = &m;
        if (m.socios && sociedad) {
            f.socios = datos_resumen::ListarSociosLiquidacion(codigo, m);
            QList<ValoresTrimestres> valores;
            for (const SocioResumen& s : f.socios)
                valores.append(s.valores);
            f.valores = TotalesSocios(valores);
            for (const ValorTrimestre& v : f.valores)
                f.detalle |= v.estado != ValorTrimestre::Estado::NoRealizado;
        } else {
            f.valores = datos_resumen::ValorLiquidacion(clave, m);
        }
        r.filas.append(f);
    }
    for (const QString& modelo : DeclaracionesInformativas())
        r.informativas.append({modelo, datos_resumen::ExisteLiquidacion(codigo, modelo)});
    return r;
}
