// The one step of a body: rungekutta::slopeOf( in a comment counts for nothing.
bool integrateStep(FlightBody &body, double dtS)
{
    setMotion(body.state, rungeKuttaStep(motionOf(body.state), ratesOf(body), dtS, evaluate));
    return true;
}
