<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE OrvexDocument [<!ENTITY n "Entity">]>
<OrvexDocument><FileVersion>4</FileVersion><DesignInformation><RocketDesign><Name>&n;</Name></RocketDesign></DesignInformation></OrvexDocument>
