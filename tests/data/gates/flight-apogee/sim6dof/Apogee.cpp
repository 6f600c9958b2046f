// The apogee stamped around testFlightApogee: each line of bypasses must be named.
void stampApogee(FlightResults *results, FlightSummary &summary, CSimulation &simulation, double timeS,
                 const std::vector<double> &trackAltitudesM, const FlightResults &stageResults)
{
    results->timeToApogeeS = timeS;
    results->timeToApogeeS += 0.5;
    ++summary.timeToApogeeS;
    results->apogeeAltitudeM = *std::max_element(trackAltitudesM.begin(), trackAltitudesM.end());
    summary.apogeeAltitudeM[0] = summary.maxAltitudeM;
    double &apogeeS = summary.timeToApogeeS;
    raise(&results->apogeeAltitudeM);
    std::swap(summary.timeToApogeeS, timeS);
    std::tie(summary.optimalDelayS, summary.timeToApogeeS) = std::pair(timeS, timeS);
    simulation.setAltitudeAtApogee(simulation.maxAltitude());
    *results = stageResults;
}

// Reading the apogee, and a local declared with a field's name: none is named.
double readApogee(const FlightResults *results, const FlightSummary &summary, const CSimulation &simulation)
{
    double timeToApogeeS = 0;
    const double apogeeM = results->apogeeAltitudeM;
    const double *kept = &apogeeM;
    if (results->timeToApogeeS == 0 && summary.reachedApogee && &summary != nullptr)
        return 0;
    return *kept + timeToApogeeS + summary.timeToApogeeS - summary.timeToBurnoutS + simulation.altitudeAtApogee();
}
