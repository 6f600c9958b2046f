#pragma once

// Bracketing and golden-section search for a minimum of evaluate(); a derived class supplies the
// function and may set stopRequested to end either search after the current evaluation.
class GoldenSectionMinimization
{
public:
    virtual ~GoldenSectionMinimization();

    // The value to minimise at x.
    virtual double evaluate(double x);

    // From the start points ax and bx, moves downhill until bx lies between ax and cx with
    // fb below fa and fc; the values at the three points are written to fa, fb and fc.
    void bracket(double &ax, double &bx, double &cx, double &fa, double &fb, double &fc);

    // Narrows the bracket (ax, bx, cx) until it is below tolerance * (|x1| + |x2|) wide, or stops
    // shrinking; writes the best point to xmin and returns its value.
    double minimize(double ax, double bx, double cx, double tolerance, double &xmin);

protected:
    bool stopRequested = false;
};
