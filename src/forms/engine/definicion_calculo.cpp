#include "forms/engine/definicion_calculo.h"

#include "platform/text/formato.h"

std::optional<int> LeerEntero(QStringView texto) {
    texto = texto.trimmed();
    if (texto.isEmpty()) return std::nullopt;
    bool ok = false;
    const int valor = texto.toInt(&ok);
    if (!ok || valor < -32768 || valor > 32767) return std::nullopt;
    return valor;
}

Referencia Referencia::Leer(QStringView texto) {
    Referencia r;
    const std::optional<int> hoja = LeerEntero(texto.mid(0, 2));
    const std::optional<int> numero = LeerEntero(texto.mid(2, 3));
    r.hojaLegible = hoja.has_value();
    r.numeroLegible = numero.has_value();
    r.hoja = hoja.value_or(0);
    r.numero = numero.value_or(0);
    return r;
}

Referencia Referencia::LeerArgumento(QStringView texto) {
    Referencia r;
    const std::optional<int> hoja = LeerEntero(texto.left(2));
    const std::optional<int> numero = LeerEntero(texto.right(3));
    r.hojaLegible = hoja.has_value();
    r.numeroLegible = numero.has_value();
    r.hoja = hoja.value_or(0);
    r.numero = numero.value_or(0);
    return r;
}

Formula Formula::Leer(QStringView cuerpo) {
    Formula f;
    if (cuerpo.startsWith(u'N')) {
        f.noNegativo = true;
        cuerpo = cuerpo.mid(1);
    }
    for (qsizetype i = 0; i < cuerpo.size(); i += 6) {
        const QStringView termino = cuerpo.mid(i, 6);
        f.terminos.push_back({termino[0].unicode(), Referencia::Leer(termino.mid(1))});
    }
    return f;
}

Condicion Condicion::Leer(QStringView texto) {
    Condicion c;
    c.marca = texto.left(1).toString();
    qsizetype i = 1;
    for (;;) {
        EslabonCondicion e;
        e.referencia = Referencia::Leer(texto.mid(i, 5));
        e.prueba = i + 5 < texto.size() ? texto[i + 5].unicode() : 0;
        c.eslabones.push_back(e);
        if (i + 6 >= texto.size() || texto[i + 6] != u'|') break;
        i += 7;
    }
    return c;
}

Porcentaje Porcentaje::Leer(QStringView texto) {
    Porcentaje p;
    p.base = Referencia::Leer(texto.mid(1, 5));
    p.noNegativo = texto.mid(6, 1) == u"N";
    const QStringView tasa = texto.mid(7);
    if (tasa.contains(u'C')) {
        p.tasaEnCampo = true;
        p.campoTasa = Referencia::Leer(tasa.mid(1, 5));
    } else {
        p.tasa = LeerImporte(tasa);
    }
    return p;
}

namespace {

std::vector<Referencia> LeerArgumentos(QStringView lista) {
    std::vector<Referencia> refs;
    for (const QStringView a : lista.split(u','))
        refs.push_back(Referencia::LeerArgumento(a));
    return refs;
}

} // namespace

FuncionEspecial FuncionEspecial::Leer(QStringView cuerpo) {
    FuncionEspecial f;
    f.texto = cuerpo.toString();
    f.codigo = cuerpo.left(3).toString();
    const QStringView args = cuerpo.mid(4);
    if (f.codigo == u"003" || f.codigo == u"005") {
        const qsizetype barra = args.indexOf(u'|');
        f.argumentos = LeerArgumentos(barra < 0 ? args : args.left(barra));
        if (barra >= 0) {
            if (f.codigo == u"003")
                f.cola = Formula::Leer(args.mid(barra + 1).mid(2));
            else
                f.destinos = LeerArgumentos(args.mid(barra + 1));
        }
    } else if (f.codigo == u"000") {
        f.argumentos.push_back(Referencia::LeerArgumento(args));
    } else if (f.codigo == u"999") {
        const QList<QStringView> partes = args.split(u',');
        f.condicion = Condicion::Leer(QString(u'*' + partes[0].toString()));
        for (qsizetype i = 1; i < partes.size(); ++i)
            f.argumentos.push_back(Referencia::LeerArgumento(partes[i]));
    } else {
        f.argumentos = LeerArgumentos(args);
    }
    return f;
}

DefinicionCalculo DefinicionCalculo::Leer(const QString& texto) {
    DefinicionCalculo d;
    d.texto = texto;
    d.clase = texto.isEmpty() ? QChar() : texto[0];
    d.cuerpo = texto.mid(2);
    d.forma = d.cuerpo.isEmpty() ? QChar() : d.cuerpo[0];
    switch (d.clase.unicode()) {
    case u'F':
        d.formula = Formula::Leer(d.cuerpo);
        break;
    case u'E':
        d.funcion = FuncionEspecial::Leer(d.cuerpo);
        d.funcionTexto =
            texto.startsWith(u"E=000") || texto.startsWith(u"E=099") || texto.startsWith(u"E=999");
        d.fijaAlEditar = texto.startsWith(u"E=003") || texto.startsWith(u"E=052");
        break;
    case u'D':
        if (d.forma == u'X')
            d.condicion = Condicion::Leer(d.cuerpo);
        else if (d.forma == u'%')
            d.porcentaje = Porcentaje::Leer(d.cuerpo);
        d.porcentajeCeutaMelilla = d.cuerpo == u"%01003N0,2";
        break;
    case u'C':
        d.datoConCondicion = d.cuerpo.contains(u'|');
        break;
    default:
        break;
    }
    return d;
}
