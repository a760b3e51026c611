#!/usr/bin/env python3
"""Writes school_formulas.xml: a few hundred school formulas as presentation
MathML, in the styles that equation editors, word processors and
TeX-to-MathML converters emit.

usage: make_school_formulas.py OUTPUT

The output is committed; run this again only to change it. The same seed
gives the same file. Three styles take turns:

- editor: a <math> with the MathML namespace and display="block", an <mrow>
  around everything, numeric references (&#x2212;), typed parentheses marked
  stretchy="false" and fence templates as <mrow><mo>(</mo> ... <mo>)</mo></mrow>;
- converter: <semantics> around an <mrow> with a TeX annotation, named
  references (&InvisibleTimes;, &ApplyFunction;, &minus;), mfenced for
  arguments, <mstyle> and <mspace>;
- word processor: a prefixed mml:math, &#8289; and &#8290;, <mpadded>.

About one formula in seven holds a construct the host has no element for
(subscripts, sums, limits, vectors, matrices, boxes, multiscripts).

After them come the shapes that authors write without telling the reader
what they mean: functions applied without U+2061, letters times a bracket,
points, tuples and intervals with commas between numbers, digit grouping
inside <mn>, and binomials (fractions without a line, in several units).
They are drawn from a second seed, so the formulas before them stay as they
were.
"""
import random
import sys

SEED = 20261224


class Style:
    """How one producer writes the pieces of a formula."""

    def __init__(self, name):
        self.name = name

    def prefix(self, tag):
        return "mml:" + tag if self.name == "word" else tag

    def element(self, tag, content, attributes=""):
        name = self.prefix(tag)
        return "<%s%s>%s</%s>" % (name, attributes, content, name)

    def mi(self, text):
        return self.element("mi", text)

    def mn(self, text):
        return self.element("mn", text)

    def mo(self, text, attributes=""):
        return self.element("mo", text, attributes)

    def row(self, *parts):
        return self.element("mrow", "".join(parts))

    def minus(self):
        return {"editor": "&#x2212;", "converter": "&minus;", "word": "\u2212"}[self.name]

    def times(self):
        return {"editor": "&#x22C5;", "converter": "&times;", "word": "\u00D7"}[self.name]

    def invisible_times(self):
        return self.mo({"editor": "&#x2062;", "converter": "&InvisibleTimes;",
                        "word": "&#8290;"}[self.name])

    def apply(self):
        return self.mo({"editor": "&#x2061;", "converter": "&ApplyFunction;",
                        "word": "&#8289;"}[self.name])

    def no_apply_parens(self, *inner):
        """An argument as each producer writes it after a function's name
        when it writes no U+2061."""
        if self.name == "editor":
            return self.typed_parens(*inner)
        if self.name == "converter":
            return self.row(self.mo("("), *inner, self.mo(")"))
        return self.element("mfenced", self.row(*inner), ' separators="|"')

    def typed_parens(self, *inner):
        return (self.mo("(", ' stretchy="false"') + "".join(inner) +
                self.mo(")", ' stretchy="false"'))

    def fence(self, *inner):
        """A bracket built as such: paired stretchy parentheses or mfenced."""
        if self.name == "converter":
            return self.element("mfenced", self.row(*inner))
        return self.row(self.mo("("), *inner, self.mo(")"))

    def frac(self, numerator, denominator):
        return self.element("mfrac", numerator + denominator)

    def sqrt(self, *inner):
        return self.element("msqrt", "".join(inner))

    def root(self, radicand, index):
        return self.element("mroot", radicand + index)

    def sup(self, base, exponent):
        return self.element("msup", base + exponent)

    def prime(self, count):
        return self.mo({1: "&#x2032;" if self.name == "editor" else "&prime;",
                        2: "&#x2033;" if self.name == "editor" else "&Prime;"}[count])

    def space(self):
        return "" if self.name == "word" else self.element("mspace", "", ' width="0.2em"')

    def math(self, content, tex):
        if self.name == "editor":
            return ('<math xmlns="http://www.w3.org/1998/Math/MathML" display="block">'
                    + self.row(content) + "</math>")
        if self.name == "converter":
            annotation = '<annotation encoding="application/x-tex">%s</annotation>' % escape(tex)
            return ("<math><semantics>" + self.row(self.element("mstyle", content))
                    + annotation + "</semantics></math>")
        return ('<mml:math xmlns:mml="http://www.w3.org/1998/Math/MathML">'
                + self.element("mpadded", content) + "</mml:math>")


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def number(rng, decimals=False):
    whole = str(rng.choice([rng.randint(0, 9), rng.randint(10, 99), rng.randint(100, 999),
                            rng.randint(1000, 99999)]))
    if decimals:
        return whole + "." + str(rng.randint(1, 99))
    return whole


LETTERS = "abcnmxyzt"
FUNCTIONS = "fgh"


# Each maker returns (MathML content, TeX for the annotation).
def linear_equation(s, rng):
    a, b, c = number(rng), number(rng), number(rng)
    x = rng.choice(LETTERS)
    content = (s.mn(a) + s.invisible_times() + s.mi(x) + s.mo("+") + s.mn(b) + s.mo("=")
               + s.mn(c))
    return content, "%s%s+%s=%s" % (a, x, b, c)


def fraction_sum(s, rng):
    a, b, c, d = (str(rng.randint(1, 12)) for _ in range(4))
    content = (s.frac(s.mn(a), s.mn(b)) + s.mo("+") + s.frac(s.mn(c), s.mn(d)) + s.mo("=")
               + s.frac(s.row(s.mn(a), s.mo(s.times()), s.mn(d), s.mo("+"), s.mn(b),
                              s.mo(s.times()), s.mn(c)),
                        s.row(s.mn(b), s.mo(s.times()), s.mn(d))))
    return content, "\\frac{%s}{%s}+\\frac{%s}{%s}" % (a, b, c, d)


def mixed_number(s, rng):
    whole, top, bottom = rng.randint(1, 9), rng.randint(1, 5), rng.randint(6, 12)
    content = (s.mn(str(whole)) + s.frac(s.mn(str(top)), s.mn(str(bottom))) + s.mo("=")
               + s.frac(s.mn(str(whole * bottom + top)), s.mn(str(bottom))))
    return content, "%d\\frac{%d}{%d}" % (whole, top, bottom)


def square_of_sum(s, rng):
    a, b = rng.sample(LETTERS, 2)
    content = (s.sup(s.fence(s.mi(a), s.mo("+"), s.mi(b)), s.mn("2")) + s.mo("=")
               + s.sup(s.mi(a), s.mn("2")) + s.mo("+") + s.mn("2") + s.invisible_times()
               + s.mi(a) + s.invisible_times() + s.mi(b) + s.mo("+") + s.sup(s.mi(b), s.mn("2")))
    return content, "(%s+%s)^2" % (a, b)


def decimal_product(s, rng):
    a, b = number(rng, True), number(rng, True)
    content = s.mn(a) + s.mo(s.times()) + s.mn(b) + s.mo("&#x2248;" if s.name == "editor"
                                                         else "=") + s.mi("p")
    return content, "%s\\times %s" % (a, b)


def division(s, rng):
    a, b = number(rng), str(rng.randint(2, 9))
    content = s.mn(a) + s.mo("&divide;" if s.name == "converter" else "\u00F7") + s.mn(b)
    return content, "%s\\div %s" % (a, b)


def square_root(s, rng):
    n = rng.randint(2, 200)
    x = rng.choice(LETTERS)
    content = (s.sqrt(s.mi(x), s.mo("+"), s.mn(str(n))) + s.mo("&le;" if s.name != "editor"
                                                                else "&#x2264;")
               + s.mn(str(n)))
    return content, "\\sqrt{%s+%d}\\le %d" % (x, n, n)


def cube_root(s, rng):
    n = rng.choice([8, 27, 64, 125])
    content = s.root(s.mn(str(n)), s.mn("3")) + s.mo("=") + s.mn(str(round(n ** (1 / 3))))
    return content, "\\sqrt[3]{%d}" % n


def quadratic_formula(s, rng):
    content = (s.mi("x") + s.mo("=") + s.frac(
        s.row(s.mo(s.minus()), s.mi("b"), s.mo("&#xB1;" if s.name == "editor" else "&pm;"),
              s.sqrt(s.sup(s.mi("b"), s.mn("2")), s.mo(s.minus()), s.mn("4"),
                     s.invisible_times(), s.mi("a"), s.invisible_times(), s.mi("c"))),
        s.row(s.mn("2"), s.invisible_times(), s.mi("a"))))
    return content, "x=\\frac{-b\\pm\\sqrt{b^2-4ac}}{2a}"


def function_value(s, rng):
    f, x = rng.choice(FUNCTIONS), rng.choice("xt")
    a, b = number(rng), number(rng)
    argument = s.fence(s.mi(x)) if s.name != "editor" else s.typed_parens(s.mi(x))
    content = (s.mi(f) + s.apply() + argument + s.mo("=") + s.mn(a) + s.invisible_times()
               + s.mi(x) + s.mo(s.minus()) + s.mn(b))
    return content, "%s(%s)=%s%s-%s" % (f, x, a, x, b)


def derivative(s, rng):
    f, x = rng.choice(FUNCTIONS), rng.choice("xt")
    primes = rng.choice([1, 2])
    content = (s.sup(s.mi(f), s.prime(primes)) + s.apply() + s.fence(s.mi(x)) + s.mo("=")
               + s.mn(str(rng.randint(2, 9))) + s.invisible_times() + s.mi(x))
    return content, "%s%s(%s)" % (f, "'" * primes, x)


def composition(s, rng):
    f, g = rng.sample(FUNCTIONS, 2)
    content = (s.mi(f) + s.apply() + s.fence(s.mi(g), s.apply(), s.fence(s.mi("x")))
               + s.mo("&ne;" if s.name != "editor" else "&#x2260;") + s.mi(g) + s.apply()
               + s.fence(s.mi(f), s.apply(), s.fence(s.mi("x"))))
    return content, "%s(%s(x))" % (f, g)


def inequality(s, rng):
    a, b = number(rng), number(rng)
    x = rng.choice(LETTERS)
    sign = rng.choice(["&ge;", "&lt;", "&gt;", "&geq;", "&leqslant;"])
    content = (s.mo(s.minus()) + s.mn(a) + s.mo(sign) + s.mi(x) + s.space() + s.mo("+")
               + s.mn(b))
    return content, "-%s\\ge %s+%s" % (a, x, b)


def power_of_fraction(s, rng):
    a, b, n = rng.randint(1, 9), rng.randint(2, 9), rng.randint(2, 5)
    content = s.sup(s.fence(s.frac(s.mn(str(a)), s.mn(str(b)))), s.mn(str(n)))
    content += s.mo("=") + s.frac(s.sup(s.mn(str(a)), s.mn(str(n))),
                                  s.sup(s.mn(str(b)), s.mn(str(n))))
    return content, "(\\frac{%d}{%d})^%d" % (a, b, n)


def negative_exponent(s, rng):
    x = rng.choice(LETTERS)
    content = (s.sup(s.mi(x), s.row(s.mo(s.minus()), s.mn("1"))) + s.mo("=")
               + s.frac(s.mn("1"), s.mi(x)))
    return content, "%s^{-1}" % x


def greek_area(s, rng):
    r = rng.randint(1, 20)
    content = (s.mi("A") + s.mo("=") + s.mi("&pi;" if s.name != "editor" else "&#x3C0;")
               + s.invisible_times() + s.sup(s.mn(str(r)), s.mn("2")))
    return content, "A=\\pi %d^2" % r


def percent_text(s, rng):
    a = rng.randint(1, 99)
    content = s.mn(str(a)) + s.element("mtext", "&nbsp;de&nbsp;") + s.mn(number(rng))
    return content, "%d de" % a


SUPPORTED = [linear_equation, fraction_sum, mixed_number, square_of_sum, decimal_product,
             division, square_root, cube_root, quadratic_formula, function_value, derivative,
             composition, inequality, power_of_fraction, negative_exponent, greek_area,
             percent_text]


def subscripts(s, rng):
    content = (s.element("msub", s.mi("x") + s.mn("1")) + s.mo("+")
               + s.element("msub", s.mi("x") + s.mn("2")) + s.mo("=") + s.mn(number(rng)))
    return content, "x_1+x_2"


def summation(s, rng):
    content = (s.element("munderover", s.mo("&sum;") + s.row(s.mi("i"), s.mo("="), s.mn("1"))
                         + s.mi("n")) + s.mi("i") + s.mo("=")
               + s.frac(s.row(s.mi("n"), s.fence(s.mi("n"), s.mo("+"), s.mn("1"))), s.mn("2")))
    return content, "\\sum_{i=1}^n i"


def limit(s, rng):
    content = (s.element("munder", s.mo("lim") + s.row(s.mi("x"), s.mo("&rarr;"), s.mn("0")))
               + s.frac(s.mn("1"), s.mi("x")))
    return content, "\\lim_{x\\to 0}"


def vector(s, rng):
    content = s.element("mover", s.mi("v") + s.mo("&rarr;")) + s.mo("=") + s.fence(
        s.mn(str(rng.randint(1, 9))), s.mo(","), s.mn(str(rng.randint(1, 9))))
    return content, "\\vec v"


def matrix(s, rng):
    cells = "".join(s.element("mtr", "".join(s.element("mtd", s.mn(str(rng.randint(0, 9))))
                                             for _ in range(2))) for _ in range(2))
    return s.fence(s.element("mtable", cells)), "\\begin{pmatrix}\\end{pmatrix}"


def boxed(s, rng):
    return s.element("menclose", s.mi("x") + s.mo("=") + s.mn("2"),
                     ' notation="box"'), "\\boxed{x=2}"


def isotope(s, rng):
    content = s.element("mmultiscripts", s.mi("C") + "<none/>" + s.mn("12").replace(
        "mn>", "mn>") + s.element("mprescripts", "") + s.mn("6") + "<none/>")
    return content.replace("<none/>", "<%s/>" % s.prefix("none")), "{}^{12}C"


def squared_subscript(s, rng):
    content = s.element("msubsup", s.mi("a") + s.mi("n") + s.mn("2")) + s.mo("+") + s.mn("1")
    return content, "a_n^2+1"


UNSUPPORTED = [subscripts, summation, limit, vector, matrix, boxed, isotope, squared_subscript]


def function_without_apply(s, rng):
    f, x = rng.choice(FUNCTIONS + FUNCTIONS.upper()), rng.choice("xt")
    a = number(rng)
    content = (s.mi(f) + s.no_apply_parens(s.mi(x)) + s.mo("=") + s.mn(a) + s.invisible_times()
               + s.mi(x) + s.mo("+") + s.mn(str(rng.randint(1, 9))))
    return content, "%s(%s)" % (f, x)


def value_without_apply(s, rng):
    f = rng.choice(FUNCTIONS)
    a, b = rng.randint(0, 9), number(rng)
    content = s.mi(f) + s.no_apply_parens(s.mn(str(a))) + s.mo("=") + s.mn(b)
    return content, "%s(%d)=%s" % (f, a, b)


def derivative_without_apply(s, rng):
    f, x = rng.choice(FUNCTIONS + "y"), rng.choice("xt")
    primes = rng.choice([1, 2])
    content = (s.sup(s.mi(f), s.prime(primes)) + s.no_apply_parens(s.mi(x)) + s.mo("=")
               + s.mn(str(rng.randint(2, 9))))
    return content, "%s%s(%s)" % (f, "'" * primes, x)


def two_arguments(s, rng):
    f = rng.choice(FUNCTIONS)
    content = (s.mi(f) + s.no_apply_parens(s.mn("2"), s.invisible_times(), s.mi("x"), s.mo(","),
                                           s.mi("x"), s.mo("+"), s.mn("1"))
               + s.mo("=") + s.mn(number(rng)))
    return content, "%s(2x, x+1)" % f


def distributive(s, rng):
    a, b, c = rng.sample("abcxyz", 3)
    content = (s.mi(a) + s.no_apply_parens(s.mi(b), s.mo("+"), s.mi(c)) + s.mo("=")
               + s.mi(a) + s.invisible_times() + s.mi(b) + s.mo("+") + s.mi(a)
               + s.invisible_times() + s.mi(c))
    return content, "%s(%s+%s)" % (a, b, c)


def point(s, rng):
    x, y = number(rng), number(rng)
    if s.name == "word":
        pair = s.element("mfenced", s.mn(x) + s.mn(y))
    else:
        pair = s.row(s.mo("("), s.mn(x), s.mo(","), s.mn(y), s.mo(")"))
    return s.mi("P") + s.mo("=") + pair, "P=(%s,%s)" % (x, y)


def interval(s, rng):
    a = rng.randint(0, 20)
    b = a + rng.randint(1, 30)
    opening, closing = rng.choice([("[", "]"), ("(", ")"), ("[", ")")])
    inner = s.mn(str(a)) + s.mo(",") + s.mn(str(b))
    if opening == "(" and closing == ")":
        content = s.typed_parens(inner)
    else:
        content = s.mo(opening) + inner + s.mo(closing, ' stretchy="false"')
    return s.mi("I") + s.mo("=") + content, "I=%s%d,%d%s" % (opening, a, b, closing)


def whole_numbers(s, rng):
    numbers = [str(rng.randint(1, 99)) for _ in range(rng.randint(3, 5))]
    parts = []
    for i, n in enumerate(numbers):
        parts.append(s.mn(n))
        if i < len(numbers) - 1:
            parts.append(s.mo(","))
    content = s.mi("A") + s.mo("=") + s.mo("[") + "".join(parts) + s.mo("]")
    return content, "A=[%s]" % ",".join(numbers)


def grouped_number(s, rng):
    thousands = rng.randint(1, 999)
    rest = rng.randint(0, 999)
    written = {"editor": "%d,%03d" % (thousands, rest),
               "converter": "%d,%03d.%d" % (thousands, rest, rng.randint(1, 9)),
               "word": "%d&#x2009;%03d" % (thousands, rest)}[s.name]
    millions = "%d,%03d,%03d" % (rng.randint(1, 9), rng.randint(0, 999), rng.randint(0, 999))
    content = s.mn(written) + s.mo("+") + s.mn(millions) + s.mo("=") + s.mi("n")
    return content, "%s+%s" % (written, millions)


def binomial(s, rng):
    thickness = rng.choice(["0", "0pt", "0em", "0mm", "0.0ex", "0px"])
    content = (s.element("mfenced", s.element("mfrac", s.mi("n") + s.mi("k"),
                                              ' linethickness="%s"' % thickness))
               + s.mo("=") + s.mn(str(rng.randint(1, 99))))
    return content, "\\binom{n}{k}"


# Each shape three times in a row, once in each style.
SHAPES = [function_without_apply, value_without_apply, derivative_without_apply, two_arguments,
          distributive, point, interval, whole_numbers, grouped_number, binomial]


def main(output):
    rng = random.Random(SEED)
    styles = [Style("editor"), Style("converter"), Style("word")]
    formulas = []
    for i in range(360):
        style = styles[i % 3]
        maker = rng.choice(UNSUPPORTED) if i % 7 == 6 else SUPPORTED[i % len(SUPPORTED)]
        content, tex = maker(style, rng)
        formulas.append(style.math(content, tex))
    shapes = random.Random(SEED + 1)
    for i in range(150):
        style = styles[i % 3]
        maker = SHAPES[i // 3 % len(SHAPES)]
        content, tex = maker(style, shapes)
        formulas.append(style.math(content, tex))
    with open(output, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        out.write("<!-- School formulas as equation editors, word processors and TeX\n"
                  "     converters write them; generated by make_school_formulas.py. -->\n")
        out.write("<formulas>\n")
        for formula in formulas:
            out.write(formula + "\n")
        out.write("</formulas>\n")


if __name__ == "__main__":
    main(sys.argv[1])
