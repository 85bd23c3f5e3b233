#include "listings/limites_listado.h"

#include "core/capa_campo.h"
#include "core/globales.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

QString DiaAnyo(const QDate& fecha) {
    return fecha.toString(QStringLiteral("dd-MM-")) + QString::number(kAnyoFiscal);
}

// "dd-mm-2016" as the answer carries it.
QDate FechaDeRespuesta(const QString& texto) {
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd-MM-yyyy"));
}

// A concept number as typed: empty is 0; nothing when it is not a whole number.
std::optional<int> NumeroConcepto(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

QString LetraTipoActividad(const QString& texto) {
    if (texto == u"Directa") return QStringLiteral("D");
    if (texto == u"Mod.Agraria") return QStringLiteral("A");
    return QStringLiteral("E");
}

std::optional<QDate> LeerDiaMes(const QString& texto) {
    static const QRegularExpression separado(QStringLiteral("^\\s*(\\d{1,2})[/-](\\d{1,2})\\s*$"));
    static const QRegularExpression junto(QStringLiteral("^\\s*(\\d{2})(\\d{2})\\s*$"));
    QRegularExpressionMatch m = separado.match(texto);
    if (!m.hasMatch()) m = junto.match(texto);
    if (!m.hasMatch()) return std::nullopt;
    const QDate fecha(kAnyoFiscal, m.captured(2).toInt(), m.captured(1).toInt());
    return fecha.isValid() ? std::optional<QDate>(fecha) : std::nullopt;
}

std::optional<QString> DiaMesAlConfirmar(const QString& texto, bool ultimo) {
    QString t = texto.trimmed();
    if (t.size() == 4) t = t.left(2) + u'/' + t.mid(2);
    if (t.isEmpty()) return ultimo ? QStringLiteral("31/12") : QStringLiteral("01/01");
    const std::optional<QDate> fecha = LeerDiaMes(t);
    if (!fecha) return std::nullopt;
    return fecha->toString(QStringLiteral("dd/MM"));
}

ConceptoConfirmado ConfirmarConcepto(const QString& texto,
                                     const std::array<QString, 15>& descripciones) {
    // Whatever does not read as a number counts as 0, as an empty field does.
    const int n = NumeroConcepto(texto).value_or(0);
    if (n <= 0) return {ConceptoConfirmado::Resultado::Todos, n};
    if (n > 15) return {ConceptoConfirmado::Resultado::FueraDeRango, n};
    if (descripciones[n - 1].trimmed().isEmpty())
        return {ConceptoConfirmado::Resultado::SinDescripcion, n};
    return {ConceptoConfirmado::Resultado::Valido, n};
}

std::optional<FalloLimites> ValidarLimites(const CamposLimites& campos, DialogoLimites dialogo,
                                           bool codigoExiste) {
    const auto& c = campos.cmp;
    if (!codigoExiste) return FalloLimites{QStringLiteral("El código no existe."), CampoLimites::Codigo, true};
    if (c[CampoLimites::TipoActividad].trimmed().isEmpty())
        return FalloLimites{QStringLiteral("El tipo de actividad ha de estar informado."), CampoLimites::TipoActividad,
                            true};
    // Only an activity taken from the browse has a counter to list by.
    if (c[CampoLimites::Actividad].trimmed().isEmpty() || campos.actividad == 0)
        return FalloLimites{QStringLiteral("No se ha seleccionado ninguna actividad."), CampoLimites::TipoActividad, true};
    if (dialogo == DialogoLimites::Mov) {
        const std::optional<int> concepto = NumeroConcepto(c[CampoLimites::Concepto]);
        if (!concepto || *concepto >= 14)
            return FalloLimites{QStringLiteral("El número de concepto no puede ser mayor de 13."),
                                CampoLimites::Concepto, false};
    }
    const std::optional<QDate> desde = LeerDiaMes(c[CampoLimites::Desde]);
    if (!desde) return FalloLimites{QStringLiteral("La fecha inicial no es correcta."), CampoLimites::Desde, false};
    const std::optional<QDate> hasta = LeerDiaMes(c[CampoLimites::Hasta]);
    if (!hasta) return FalloLimites{QStringLiteral("La fecha final no es correcta."), CampoLimites::Hasta, false};
    if (*desde > *hasta)
        return FalloLimites{
            QStringLiteral("La fecha inicial no puede ser mayor que la fecha final."), CampoLimites::Desde, false};
    return std::nullopt;
}

QStringList RespuestaLimitesMov(const CamposLimites& campos) {
    const auto& c = campos.cmp;
    return QStringList{c[CampoLimites::Codigo].trimmed(),
                       LetraTipoActividad(c[CampoLimites::TipoActividad]),
                       QString::number(campos.actividad),
                       DiaAnyo(LeerDiaMes(c[CampoLimites::Desde]).value_or(QDate())),
                       DiaAnyo(LeerDiaMes(c[CampoLimites::Hasta]).value_or(QDate())),
                       c[CampoLimites::Actividad],
                       c[CampoLimites::Concepto].trimmed(),
                       c[CampoLimites::Nif],
                       QString::number(campos.cliPro),
                       campos.epigrafe};
}

QStringList RespuestaLimitesSupProv(const CamposLimites& campos) {
    const auto& c = campos.cmp;
    return QStringList{c[CampoLimites::Codigo].trimmed(),
                       c[CampoLimites::Nombre].trimmed(),
                       LetraTipoActividad(c[CampoLimites::TipoActividad]),
                       QString::number(campos.actividad),
                       c[CampoLimites::Actividad],
                       c[CampoLimites::Nif],
                       QString::number(campos.cliPro),
                       DiaAnyo(LeerDiaMes(c[CampoLimites::Desde]).value_or(QDate())),
                       DiaAnyo(LeerDiaMes(c[CampoLimites::Hasta]).value_or(QDate()))};
}

LimitesLibro LimitesDeMov(const QStringList& p) {
    LimitesLibro l;
    l.codigo = p.value(0);
    l.tipoActividad = p.value(1);
    l.actividad = p.value(2).toLongLong();
    l.desde = FechaDeRespuesta(p.value(3));
    l.hasta = FechaDeRespuesta(p.value(4));
    l.descripcion = p.value(5);
    if (!p.value(6).trimmed().isEmpty()) l.concepto = NumeroConcepto(p.value(6));
    l.nif = p.value(7).trimmed();
    l.cliPro = p.value(8).toLongLong();
    l.epigrafe = p.value(9);
    return l;
}

LimitesLibro LimitesDeSupProv(const QStringList& p) {
    LimitesLibro l;
    l.codigo = p.value(0);
    l.nombre = p.value(1);
    l.tipoActividad = p.value(2);
    l.actividad = p.value(3).toLongLong();
    l.descripcion = p.value(4);
    l.nif = p.value(5).trimmed();
    l.cliPro = p.value(6).toLongLong();
    l.desde = FechaDeRespuesta(p.value(7));
    l.hasta = FechaDeRespuesta(p.value(8));
    return l;
}

bool TeclaDeCodigoLimites(const QString& texto) {
    if (texto.size() != 1) return true;
    const QChar c = texto.at(0);
    return c.unicode() < 0x20 || CaracterCodigoValido(c);
}

QString NombreEnLimites(const QString& apellido1, const QString& apellido2, const QString& nombre) {
    QString texto = apellido1.trimmed() + u' ' + apellido2.trimmed();
    if (!nombre.trimmed().isEmpty()) texto += QStringLiteral(", ") + nombre.trimmed();
    return texto;
}
